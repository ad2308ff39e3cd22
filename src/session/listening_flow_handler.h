#pragma once

#include "session/ports/audio_recording_servicing.h"
#include "session/ports/indicator_presenting.h"

#include <functional>

namespace tavrel {

// What a session needs while it listens; shares the coordinator's collaborators.
struct ListeningFlowHandler {
    AudioRecordingServicing& recordingService;
    IndicatorPresenting& indicator;
    // Registers the Escape hot key unless a shortcut is being captured.
    std::function<void()> activateListeningHotKeys;
    // Unregisters the Escape hot key when it is registered.
    std::function<void()> deactivateListeningHotKeys;
};

} // namespace tavrel
