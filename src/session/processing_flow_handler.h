#pragma once

#include "core/async/task.h"
#include "core/clock.h"
#include "session/last_recording_store.h"
#include "session/ports/audio_recording_servicing.h"
#include "session/ports/cue_playing.h"
#include "session/ports/dictation_transcribing.h"
#include "session/ports/indicator_presenting.h"
#include "session/ports/pasting_at_cursor.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <stop_token>

namespace tavrel {

// The end of a session, from the stop press to the inserted text or an error text. A copyable
// value that shares the coordinator's collaborators.
struct ProcessingFlowHandler {
    static constexpr double failureHideDelay = 2.5;
    static constexpr double noSpeechHideDelay = 1.4;
    static constexpr std::chrono::seconds retryDelay{1};

    AudioRecordingServicing& recordingService;
    LastRecordingStore& lastRecording;
    PastingAtCursor& pasteService;
    IndicatorPresenting& indicator;
    // Unregisters the Escape hot key when it is registered.
    std::function<void()> deactivateListeningHotKeys;
    CuePlaying& cues;
    DictationTranscribing& transcriber;
    Clock& clock;

    // Stops the recording, keeps its audio, waits for the transcription (retrying a retryable
    // failure once) and shows the outcome. Never fails; shows nothing once token is cancelled,
    // and forwards that cancellation to pendingTranscription.
    QCoro::Task<void> process(TaskHandle<QString> pendingTranscription,
                              std::stop_token token) const;

    // Trims the text, pastes it and shows and logs the outcome.
    void deliverTranscript(const QString& text) const;

private:
    void showFailureUnlessCancelled(const std::exception_ptr& failure,
                                    const std::stop_token& token) const;
};

} // namespace tavrel
