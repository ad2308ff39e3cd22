#include "session/app_runtime_coordinator.h"

#include "core/log.h"
#include "core/main_thread.h"
#include "session/user_facing_message.h"
#include "shortcuts/carbon_hot_key_monitor.h"
#include "shortcuts/shortcuts.h"
#include "shortcuts/unified_shortcut_monitor.h"

#include <QMetaType>
#include <algorithm>

namespace tavrel {

namespace {

const QString shortcutCaptureStateDidChange = QStringLiteral("shortcutCapture.stateDidChange");
const QString isCapturingKey = QStringLiteral("shortcutCapture.isCapturing");
constexpr quint16 escapeKeyCode = 53;

const Logger& log() {
    static const Logger logger("AppRuntimeCoordinator");
    return logger;
}

} // namespace

AppRuntimeCoordinator::AppRuntimeCoordinator(Shortcuts& shortcuts, IndicatorPresenting& indicator,
                                             PastingAtCursor& pasteService,
                                             AudioRecordingServicing& recordingService,
                                             CuePlaying& cues, DictationTranscribing& transcriber,
                                             Clock& clock, GlobalKeyboard& keyboard)
    : m_shortcuts(shortcuts), m_indicator(indicator), m_pasteService(pasteService),
      m_recordingService(recordingService), m_cues(cues), m_transcriber(transcriber),
      m_clock(clock), m_keyboard(keyboard), m_lastRecording(clock) {}

AppRuntimeCoordinator::~AppRuntimeCoordinator() {
    m_self.reset();
    m_shortcutCaptureObserver.reset();
    // A task left waiting for an answer or a timer that never comes would never end, and its
    // frame would never be freed.
    if (m_pendingTranscription)
        m_pendingTranscription->cancel();
    if (m_processingTask)
        m_processingTask->cancel();
    for (const auto& replaced : m_replacedProcessingTasks)
        replaced.cancel();
}

void AppRuntimeCoordinator::start() {
    if (m_toggleRecordingMonitor)
        return;
    wireRecordingCallbacks();
    auto& registrations = m_shortcuts.registrationState();
    m_toggleRecordingMonitor = std::make_unique<UnifiedShortcutMonitor>(
        m_shortcuts.toggleRecording(), weakly([](auto& self) { self.handleTogglePressed(); }),
        nullptr, m_keyboard);
    m_toggleRecordingMonitor->publishRegistrationTo(registrations);
    m_toggleRecordingMonitor->start();
    m_holdToSpeakMonitor = std::make_unique<UnifiedShortcutMonitor>(
        m_shortcuts.holdToSpeak(), weakly([](auto& self) { self.handleHoldToSpeakPressed(); }),
        weakly([](auto& self) { self.handleHoldToSpeakReleased(); }), m_keyboard);
    m_holdToSpeakMonitor->setOnChordBroken(
        weakly([](auto& self) { self.handleHoldToSpeakChordBroken(); }));
    m_holdToSpeakMonitor->publishRegistrationTo(registrations);
    m_holdToSpeakMonitor->start();
    m_retryLastRecordingMonitor = std::make_unique<UnifiedShortcutMonitor>(
        m_shortcuts.retryLastRecording(), weakly([](auto& self) { self.handleRetryPressed(); }),
        nullptr, m_keyboard);
    m_retryLastRecordingMonitor->publishRegistrationTo(registrations);
    m_retryLastRecordingMonitor->start();
    m_escapeHotKeyMonitor = std::make_unique<CarbonHotKeyMonitor>(
        [] {
            return std::optional<Shortcut>(Shortcut{escapeKeyCode, {}});
        },
        weakly([](auto& self) { self.handleEscapePressed(); }), nullptr, m_keyboard);
    m_shortcutCaptureObserver = NotificationHub::defaultHub().observe(
        shortcutCaptureStateDidChange, [weak = WeakSelf(m_self)](const Notification& note) {
            postToMain([weak, note] {
                if (auto self = weak.lock())
                    (*self)->handleShortcutCaptureChange(note);
            });
        });
}

// Toggle and retry presses closer than the interval to the last accepted one are dropped.
bool AppRuntimeCoordinator::acceptPress() {
    const auto now = m_clock.now();
    if (m_lastPressDate && now - *m_lastPressDate < minimumPressInterval)
        return false;
    m_lastPressDate = now;
    return true;
}

void AppRuntimeCoordinator::handleTogglePressed() {
    if (!acceptPress())
        return;
    switch (m_sessionState.state) {
    case State::idle:
        startListening();
        break;
    case State::listening:
        startProcessingTask([weak = WeakSelf(m_self)](std::stop_token token) {
            return stopListeningAndProcess(weak, token);
        });
        break;
    case State::processing:
        cancelProcessingIfAllowed();
        break;
    }
}

void AppRuntimeCoordinator::handleHoldToSpeakPressed() {
    switch (m_sessionState.state) {
    case State::idle:
        startListening();
        m_isHoldToSpeakActive = m_sessionState.state == State::listening;
        break;
    case State::listening:
        break;
    case State::processing:
        cancelProcessingIfAllowed();
        break;
    }
}

// Only the hold that started the session stops it: releasing the chord never ends a session
// that the toggle started.
void AppRuntimeCoordinator::handleHoldToSpeakReleased() {
    if (!m_isHoldToSpeakActive)
        return;
    m_isHoldToSpeakActive = false;
    if (m_sessionState.state == State::listening)
        startProcessingTask([weak = WeakSelf(m_self)](std::stop_token token) {
            return stopListeningAndProcess(weak, token);
        });
}

void AppRuntimeCoordinator::handleRetryPressed() {
    if (!acceptPress())
        return;
    if (m_sessionState.state != State::idle)
        return;
    const auto audio = m_lastRecording.audio();
    if (!audio) {
        m_indicator.showStatus(QStringLiteral("No recording to retry"), nothingToRetryHideDelay);
        return;
    }
    startProcessingTask([weak = WeakSelf(m_self), audio = *audio](std::stop_token token) {
        return retryLastRecording(weak, audio, token);
    });
}

// A hold chord that turned out to be part of a longer shortcut (Ctrl+Alt+T) was never meant
// for dictation: its session ends as Escape ends it, with nothing kept, transcribed or pasted.
void AppRuntimeCoordinator::handleHoldToSpeakChordBroken() {
    if (!m_isHoldToSpeakActive || m_sessionState.state != State::listening)
        return;
    m_isHoldToSpeakActive = false;
    log().notice(QStringLiteral("Hold-to-speak chord broken by another key: session abandoned"));
    abandonListeningSession();
}

void AppRuntimeCoordinator::handleEscapePressed() {
    m_isHoldToSpeakActive = false;
    abandonListeningSession();
}

void AppRuntimeCoordinator::abandonListeningSession() {
    if (m_sessionState.state != State::listening)
        return;
    if (m_pendingTranscription) {
        m_pendingTranscription->cancel();
        m_pendingTranscription.reset();
    }
    if (m_sessionState.state == State::listening) {
        auto& flow = listeningFlow();
        flow.recordingService.cancelRecording();
        m_sessionState.state = State::idle;
        flow.deactivateListeningHotKeys();
        flow.indicator.hide();
    }
}

void AppRuntimeCoordinator::handleShortcutCaptureChange(const Notification& notification) {
    const auto value = notification.userInfo.value(isCapturingKey);
    if (value.typeId() != QMetaType::Bool)
        return;
    postToMain(weakly([isCapturing = value.toBool()](AppRuntimeCoordinator& self) {
        if (isCapturing == self.m_isShortcutCaptureActive)
            return;
        self.m_isShortcutCaptureActive = isCapturing;
        if (isCapturing)
            self.suspendShortcutMonitors();
        else
            self.resumeShortcutMonitors();
    }));
}

void AppRuntimeCoordinator::suspendShortcutMonitors() {
    for (auto* monitor : {m_toggleRecordingMonitor.get(), m_holdToSpeakMonitor.get(),
                          m_retryLastRecordingMonitor.get()})
        if (monitor)
            monitor->stop();
    if (m_escapeHotKeyMonitor && m_escapeHotKeyMonitor->isRegistered())
        m_escapeHotKeyMonitor->unregisterHotKey();
}

void AppRuntimeCoordinator::resumeShortcutMonitors() {
    for (auto* monitor : {m_toggleRecordingMonitor.get(), m_holdToSpeakMonitor.get(),
                          m_retryLastRecordingMonitor.get()})
        if (monitor && !monitor->isActive())
            monitor->start();
    if (!m_escapeHotKeyMonitor)
        return;
    if (m_sessionState.state == State::listening)
        m_escapeHotKeyMonitor->registerHotKey();
    else if (m_escapeHotKeyMonitor->isRegistered())
        m_escapeHotKeyMonitor->unregisterHotKey();
}

void AppRuntimeCoordinator::startListening() {
    m_hasPlayedStartSound = false;
    if (m_sessionState.state != State::idle)
        return;
    auto& flow = listeningFlow();
    auto audio = std::make_shared<ChunkReader>();
    try {
        *audio = flow.recordingService.startRecording();
    } catch (...) {
        flow.indicator.showStatus(userFacingMessage(std::current_exception()),
                                  startFailureHideDelay);
        return;
    }
    // Transcription runs while the user speaks.
    auto pending = spawnMain(
        [transcriber = &m_transcriber, audio](std::stop_token token) -> QCoro::Task<QString> {
            co_return co_await transcriber->transcribeDictation(std::move(*audio), token);
        });
    m_sessionState.state = State::listening;
    flow.activateListeningHotKeys();
    if (flow.recordingService.isInputReady())
        flow.indicator.showListening();
    else
        flow.indicator.showPreparing();
    m_pendingTranscription = pending;
    if (flow.recordingService.isInputReady())
        playStartSoundOnce();
}

QCoro::Task<void> AppRuntimeCoordinator::stopListeningAndProcess(WeakSelf weak,
                                                                 std::stop_token token) {
    auto self = weak.lock();
    if (!self)
        co_return;
    AppRuntimeCoordinator& coordinator = **self;
    coordinator.m_isHoldToSpeakActive = false;
    // The session may have been abandoned between the press and this task.
    if (!coordinator.m_pendingTranscription || coordinator.m_sessionState.state != State::listening)
        co_return;
    coordinator.m_sessionState.state = State::processing;
    const TaskHandle<QString> pending = *coordinator.m_pendingTranscription;
    coordinator.m_pendingTranscription.reset();
    const ProcessingFlowHandler flow = coordinator.processingFlowHandler();
    self.reset();

    co_await flow.process(pending, token);

    if (auto again = weak.lock())
        (**again).m_sessionState.state = State::idle;
}

void AppRuntimeCoordinator::startProcessingTask(ProcessingOperation operation) {
    m_processingStartDate = m_clock.now();
    std::erase_if(m_replacedProcessingTasks, [](const auto& task) { return task.isFinished(); });
    if (m_processingTask && !m_processingTask->isFinished())
        m_replacedProcessingTasks.push_back(*m_processingTask);
    m_processingTask = spawnMain(std::move(operation));
}

void AppRuntimeCoordinator::cancelProcessingIfAllowed() {
    if (!m_processingTask)
        return;
    if (m_processingStartDate &&
        m_clock.now() - *m_processingStartDate < minimumProcessingCancelDelay)
        return;
    m_processingTask->cancel();
    m_processingTask.reset();
    for (const auto& replaced : m_replacedProcessingTasks)
        replaced.cancel();
    m_replacedProcessingTasks.clear();
    m_indicator.showStatus(QStringLiteral("cancel"), cancelHideDelay);
}

void AppRuntimeCoordinator::wireRecordingCallbacks() {
    WeakSelf weak = m_self;
    m_recordingService.setOnAudioLevelUpdate([weak](float level) {
        if (auto self = weak.lock())
            (*self)->handleAudioLevelUpdate(level);
    });
    m_recordingService.setOnInputReadinessChange([weak](bool isReady) {
        if (auto self = weak.lock())
            (*self)->handleInputReadinessChange(isReady);
    });
}

void AppRuntimeCoordinator::handleAudioLevelUpdate(float level) {
    if (m_sessionState.state == State::listening)
        m_indicator.updateLevel(level);
}

void AppRuntimeCoordinator::handleInputReadinessChange(bool isReady) {
    if (m_sessionState.state != State::listening)
        return;
    if (isReady) {
        m_indicator.showListening();
        playStartSoundOnce();
    } else {
        m_indicator.showPreparing();
    }
}

void AppRuntimeCoordinator::playStartSoundOnce() {
    if (m_hasPlayedStartSound)
        return;
    m_hasPlayedStartSound = true;
    // A session abandoned before the cue's turn came plays none.
    postToMain(weakly([](AppRuntimeCoordinator& self) {
        if (self.m_sessionState.state == State::listening)
            self.m_cues.playStartCue();
    }));
}

QCoro::Task<void> AppRuntimeCoordinator::retryLastRecording(WeakSelf weak, QByteArray audio,
                                                            std::stop_token token) {
    auto self = weak.lock();
    // A session began between the press and this task.
    if (!self || (**self).m_sessionState.state != State::idle)
        co_return;
    AppRuntimeCoordinator& coordinator = **self;
    coordinator.m_sessionState.state = State::processing;
    const ProcessingFlowHandler flow = coordinator.processingFlowHandler();
    self.reset();
    flow.indicator.showStatus(QStringLiteral("Processing"), std::nullopt);

    std::optional<QString> transcript;
    std::exception_ptr failure;
    try {
        transcript = co_await flow.transcriber.transcribeDictation(singleChunkStream(audio), token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!token.stop_requested()) {
        if (transcript)
            flow.deliverTranscript(*transcript);
        else
            flow.indicator.showStatus(userFacingMessage(failure), retryFailureHideDelay);
    }

    if (auto again = weak.lock())
        (**again).m_sessionState.state = State::idle;
}

void AppRuntimeCoordinator::activateListeningHotKeys() {
    if (m_escapeHotKeyMonitor && !m_isShortcutCaptureActive)
        m_escapeHotKeyMonitor->registerHotKey();
}

void AppRuntimeCoordinator::deactivateListeningHotKeys() {
    if (m_escapeHotKeyMonitor && m_escapeHotKeyMonitor->isRegistered())
        m_escapeHotKeyMonitor->unregisterHotKey();
}

ListeningFlowHandler& AppRuntimeCoordinator::listeningFlow() {
    if (!m_listeningFlow)
        m_listeningFlow.emplace(ListeningFlowHandler{
            m_recordingService, m_indicator,
            weakly([](AppRuntimeCoordinator& self) { self.activateListeningHotKeys(); }),
            weakly([](AppRuntimeCoordinator& self) { self.deactivateListeningHotKeys(); })});
    return *m_listeningFlow;
}

ProcessingFlowHandler& AppRuntimeCoordinator::processingFlowHandler() {
    if (!m_processingFlowHandler)
        m_processingFlowHandler.emplace(ProcessingFlowHandler{
            m_recordingService, m_lastRecording, m_pasteService, m_indicator,
            weakly([](AppRuntimeCoordinator& self) { self.deactivateListeningHotKeys(); }), m_cues,
            m_transcriber, m_clock});
    return *m_processingFlowHandler;
}

} // namespace tavrel
