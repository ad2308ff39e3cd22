#pragma once

#include <QString>
#include <optional>

namespace tavrel {

// The floating indicator as the dictation session sees it.
class IndicatorPresenting {
public:
    virtual ~IndicatorPresenting() = default;

    // Listening with level 0; shown with no hide delay.
    virtual void showListening() = 0;
    // Preparing; shown with no hide delay.
    virtual void showPreparing() = 0;
    // Listening with the level clamped to 0...1; does not show the panel by itself.
    virtual void updateLevel(float level) = 0;
    // A status message; with a delay (seconds) the panel hides after it unless something is
    // shown again first; without one it stays.
    virtual void showStatus(const QString& message, std::optional<double> hideDelaySeconds) = 0;
    // Cancels any pending delayed hide and hides at once.
    virtual void hide() = 0;
};

} // namespace tavrel
