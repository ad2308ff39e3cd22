#pragma once

#include <functional>

namespace tavrel {

// Names and numbers: src/platform/README.md.
enum class MicrophoneAuthorizationStatus {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorized = 3
};

// Whether Tavrel may record. Linux has no prompt: recording is possible when the sound server
// answers and offers a real (non-monitor) source.
class MicrophoneAuthorization {
public:
    virtual ~MicrophoneAuthorization() = default;

    virtual MicrophoneAuthorizationStatus status() const = 0;
    // Hands the granted flag to completion on the main thread, later.
    virtual void requestAccess(std::function<void(bool)> completion) = 0;
    // Opens the desktop's sound settings, if one is installed.
    virtual void openSettings() = 0;

    static MicrophoneAuthorization& system();
};

} // namespace tavrel
