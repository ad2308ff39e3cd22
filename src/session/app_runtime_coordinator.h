#pragma once

#include "core/async/task.h"
#include "core/clock.h"
#include "core/notification_hub.h"
#include "platform/global_keyboard.h"
#include "session/dictation_session_state_machine.h"
#include "session/last_recording_store.h"
#include "session/listening_flow_handler.h"
#include "session/ports/audio_recording_servicing.h"
#include "session/ports/cue_playing.h"
#include "session/ports/dictation_transcribing.h"
#include "session/ports/indicator_presenting.h"
#include "session/ports/pasting_at_cursor.h"
#include "session/processing_flow_handler.h"

#include <QByteArray>
#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrel {

class CarbonHotKeyMonitor;
class Shortcuts;
class UnifiedShortcutMonitor;

// Runs every dictation session: turns the global shortcuts and Escape into session
// transitions, records, transcribes while the user speaks, and hands the end of a session to
// the processing flow. Main thread only; the collaborators must outlive it.
class AppRuntimeCoordinator {
public:
    using State = DictationSessionStateMachine::State;

    static constexpr std::chrono::milliseconds minimumProcessingCancelDelay{500};
    static constexpr std::chrono::milliseconds minimumPressInterval{300};
    static constexpr double startFailureHideDelay = 2.2;
    static constexpr double cancelHideDelay = 1.0;
    static constexpr double retryFailureHideDelay = 1.8;
    static constexpr double nothingToRetryHideDelay = 1.4;

    AppRuntimeCoordinator(Shortcuts& shortcuts, IndicatorPresenting& indicator,
                          PastingAtCursor& pasteService, AudioRecordingServicing& recordingService,
                          CuePlaying& cues, DictationTranscribing& transcriber, Clock& clock,
                          GlobalKeyboard& keyboard);
    ~AppRuntimeCoordinator();
    AppRuntimeCoordinator(const AppRuntimeCoordinator&) = delete;
    AppRuntimeCoordinator& operator=(const AppRuntimeCoordinator&) = delete;

    // Wires the recorder, arms the shortcuts, creates the Escape hot key and observes shortcut
    // capture; a second call does nothing.
    void start();

    void handleTogglePressed();
    void handleHoldToSpeakPressed();
    void handleHoldToSpeakReleased();
    void handleHoldToSpeakChordBroken();
    void handleRetryPressed();
    void handleEscapePressed();
    void handleShortcutCaptureChange(const Notification& notification);

    DictationSessionStateMachine sessionState() const { return m_sessionState; }
    bool isShortcutCaptureActive() const { return m_isShortcutCaptureActive; }
    bool isHoldToSpeakActive() const { return m_isHoldToSpeakActive; }
    const LastRecordingStore& lastRecording() const { return m_lastRecording; }

private:
    using Self = std::shared_ptr<AppRuntimeCoordinator*>;
    using WeakSelf = std::weak_ptr<AppRuntimeCoordinator*>;
    using ProcessingOperation = std::function<QCoro::Task<void>(std::stop_token)>;

    // A callback that does nothing once the coordinator is gone.
    template <typename Fn> std::function<void()> weakly(Fn fn) const {
        return [weak = WeakSelf(m_self), fn] {
            if (auto self = weak.lock())
                fn(**self);
        };
    }

    void abandonListeningSession();
    void suspendShortcutMonitors();
    void resumeShortcutMonitors();
    void startListening();
    static QCoro::Task<void> stopListeningAndProcess(WeakSelf weak, std::stop_token token);
    void startProcessingTask(ProcessingOperation operation);
    void cancelProcessingIfAllowed();
    void wireRecordingCallbacks();
    void handleAudioLevelUpdate(float level);
    void handleInputReadinessChange(bool isReady);
    void playStartSoundOnce();
    static QCoro::Task<void> retryLastRecording(WeakSelf weak, QByteArray audio,
                                                std::stop_token token);

    bool acceptPress();
    void activateListeningHotKeys();
    void deactivateListeningHotKeys();
    ListeningFlowHandler& listeningFlow();
    ProcessingFlowHandler& processingFlowHandler();

    Shortcuts& m_shortcuts;
    IndicatorPresenting& m_indicator;
    PastingAtCursor& m_pasteService;
    AudioRecordingServicing& m_recordingService;
    CuePlaying& m_cues;
    DictationTranscribing& m_transcriber;
    Clock& m_clock;
    GlobalKeyboard& m_keyboard;
    LastRecordingStore m_lastRecording;
    DictationSessionStateMachine m_sessionState;
    std::optional<TaskHandle<QString>> m_pendingTranscription;
    std::optional<TaskHandle<void>> m_processingTask;
    // Earlier processing tasks still running: a cancel press must reach them too.
    std::vector<TaskHandle<void>> m_replacedProcessingTasks;
    std::optional<Clock::Instant> m_processingStartDate;
    bool m_hasPlayedStartSound = false;
    std::unique_ptr<UnifiedShortcutMonitor> m_toggleRecordingMonitor;
    std::unique_ptr<UnifiedShortcutMonitor> m_holdToSpeakMonitor;
    std::unique_ptr<UnifiedShortcutMonitor> m_retryLastRecordingMonitor;
    std::unique_ptr<CarbonHotKeyMonitor> m_escapeHotKeyMonitor;
    ObserverToken m_shortcutCaptureObserver;
    bool m_isShortcutCaptureActive = false;
    bool m_isHoldToSpeakActive = false;
    std::optional<Clock::Instant> m_lastPressDate;
    std::optional<ListeningFlowHandler> m_listeningFlow;
    std::optional<ProcessingFlowHandler> m_processingFlowHandler;
    Self m_self = std::make_shared<AppRuntimeCoordinator*>(this);
};

} // namespace tavrel
