#pragma once

#include <QString>
#include <optional>

namespace tavrel {

// Plays one named cue from its start, whatever kind is chosen; the settings' previews.
class CuePreviewPlaying {
public:
    virtual ~CuePreviewPlaying() = default;

    // Returns at once; nothing plays for no name.
    virtual void play(const std::optional<QString>& resourceName) = 0;
};

} // namespace tavrel
