#include "session/processing_flow_handler.h"

#include "core/log.h"
#include "core/step_span.h"
#include "session/continuous_sleep.h"
#include "session/paste_outcome_status.h"
#include "session/user_facing_message.h"

#include <optional>

namespace tavrel {

namespace {
const Logger log("ProcessingFlow");
} // namespace

QCoro::Task<void> ProcessingFlowHandler::process(TaskHandle<QString> pendingTranscription,
                                                 std::stop_token token) const {
    deactivateListeningHotKeys();
    cues.playStopCue();
    indicator.showStatus(QStringLiteral("Processing"), std::nullopt);

    QByteArray audio;
    std::exception_ptr failure;
    StepSpan stopping(log, QStringLiteral("recorder stop and last chunk"));
    try {
        audio = co_await recordingService.stopRecording();
    } catch (...) {
        failure = std::current_exception();
    }
    stopping.end();
    if (failure) {
        pendingTranscription.cancel();
        showFailureUnlessCancelled(failure, token);
        co_return;
    }
    lastRecording.store(audio);

    std::optional<QString> transcript;
    {
        std::stop_callback forwardCancel(token,
                                         [pendingTranscription] { pendingTranscription.cancel(); });
        try {
            transcript = co_await pendingTranscription.result();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (transcript) {
        if (token.stop_requested())
            pendingTranscription.cancel();
        else
            deliverTranscript(*transcript);
        co_return;
    }

    if (!token.stop_requested() && transcriber.isRetryableTranscriptionError(failure)) {
        try {
            co_await sleepUntilBootTime(clock, clock.bootNow() + retryDelay, token);
        } catch (...) {
            pendingTranscription.cancel();
            co_return;
        }
        // The whole recording goes out again in one request.
        try {
            transcript = co_await transcriber.transcribeDictation(singleChunkStream(audio), token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (transcript) {
            if (!token.stop_requested())
                deliverTranscript(*transcript);
            co_return;
        }
    }
    pendingTranscription.cancel();
    showFailureUnlessCancelled(failure, token);
}

void ProcessingFlowHandler::deliverTranscript(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        indicator.showStatus(QStringLiteral("NoSpeech"), noSpeechHideDelay);
        return;
    }
    StepSpan pasting(log, QStringLiteral("paste service"));
    const PasteOutcome outcome = pasteService.paste(trimmed);
    pasting.end();
    const StepSpan showing(log, QStringLiteral("indicator after the paste"));
    const PasteOutcomeStatus status = pasteOutcomeStatus(outcome);
    const QString logLine = QStringLiteral("Paste outcome: %1").arg(status.logText);
    if (outcome.inserted == PasteOutcome::Inserted::all)
        log.info(logLine);
    else
        log.notice(logLine);
    indicator.showStatus(status.text, status.hideDelay);
}

void ProcessingFlowHandler::showFailureUnlessCancelled(const std::exception_ptr& failure,
                                                       const std::stop_token& token) const {
    if (token.stop_requested())
        return;
    const QString message = userFacingMessage(failure);
    // The bubble's text goes away after a few seconds; the log keeps why a dictation failed.
    log.error(QStringLiteral("Dictation failed: %1").arg(message));
    indicator.showStatus(message, failureHideDelay);
}

} // namespace tavrel
