#pragma once

#include "core/async/async_slot.h"
#include "core/async/chunk_stream.h"
#include "core/errors.h"
#include "credentials/transcription_error.h"
#include "session/ports/audio_recording_servicing.h"
#include "session/ports/cue_playing.h"
#include "session/ports/dictation_transcribing.h"
#include "session/ports/indicator_presenting.h"
#include "session/ports/pasting_at_cursor.h"
#include "support/await.h"
#include "transcription/transcription_entry.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <variant>

namespace tavrel::testing {

// Runs queued main-thread work (posted calls, task starts and resumptions) until it settles.
inline void settle() {
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
}

// A provider's answer with an HTTP status, as the transcription entry reports it.
inline std::exception_ptr providerFailure(int status, std::optional<QString> message = {}) {
    return std::make_exception_ptr(
        TranscriptionError::requestFailed(APIKeyProvider::elevenLabs, status, std::move(message)));
}

struct IndicatorEvent {
    enum class Kind { listening, preparing, level, status, hide };
    Kind kind;
    QString message;
    std::optional<double> hideDelay;
    float level = 0;
};

class FakeIndicator final : public IndicatorPresenting {
public:
    void showListening() override { events.push_back({IndicatorEvent::Kind::listening, {}, {}}); }
    void showPreparing() override { events.push_back({IndicatorEvent::Kind::preparing, {}, {}}); }
    void updateLevel(float level) override {
        events.push_back({IndicatorEvent::Kind::level, {}, {}, level});
    }
    void showStatus(const QString& message, std::optional<double> hideDelay) override {
        events.push_back({IndicatorEvent::Kind::status, message, hideDelay});
    }
    void hide() override { events.push_back({IndicatorEvent::Kind::hide, {}, {}}); }

    QList<QString> statuses() const {
        QList<QString> seen;
        for (const auto& e : events)
            if (e.kind == IndicatorEvent::Kind::status)
                seen << e.message;
        return seen;
    }
    std::optional<IndicatorEvent> lastStatus() const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == IndicatorEvent::Kind::status)
                return *it;
        return std::nullopt;
    }
    QList<IndicatorEvent::Kind> kinds() const {
        QList<IndicatorEvent::Kind> seen;
        for (const auto& e : events)
            seen << e.kind;
        return seen;
    }

    QList<IndicatorEvent> events;
};

class FakePaste final : public PastingAtCursor {
public:
    PasteOutcome paste(const QString& text) override {
        pasted << text;
        return outcome;
    }
    PasteOutcome outcome = PasteOutcome::insertedAll();
    QList<QString> pasted;
};

class FakeCues final : public CuePlaying {
public:
    void playStartCue() override { ++startCues; }
    void playStopCue() override { ++stopCues; }
    int startCues = 0;
    int stopCues = 0;
};

// A recorder whose stream carries `spoken` and ends when the recording is stopped.
class FakeRecorder final : public AudioRecordingServicing {
public:
    bool isInputReady() const override { return inputReady; }

    ChunkReader startRecording() override {
        if (startError)
            std::rethrow_exception(startError);
        ++starts;
        auto [writer, reader] = makeChunkStream();
        m_writer = writer;
        m_recording = true;
        if (!spoken.isEmpty())
            m_writer.yield(spoken);
        return std::move(reader);
    }

    QCoro::Task<QByteArray> stopRecording() override {
        ++stops;
        if (stopGate)
            co_await stopGate->wait();
        if (stopError)
            std::rethrow_exception(stopError);
        m_recording = false;
        m_writer.finish();
        co_return QByteArray(spoken); // QCoro moves from an lvalue co_return
    }

    void cancelRecording() override {
        if (!m_recording)
            return;
        ++cancels;
        m_recording = false;
        m_writer.fail(std::make_exception_ptr(CancellationError()));
    }

    // As the real recorder does, on the main thread.
    void reportLevel(float level) {
        if (m_onAudioLevelUpdate)
            m_onAudioLevelUpdate(level);
    }
    void reportReadiness(bool ready) {
        inputReady = ready;
        if (m_onInputReadinessChange)
            m_onInputReadinessChange(ready);
    }

    bool inputReady = true;
    QByteArray spoken = QByteArray(3200, '\x01');
    std::exception_ptr startError;
    std::exception_ptr stopError;
    std::shared_ptr<AsyncSlot<void>> stopGate;
    int starts = 0;
    int stops = 0;
    int cancels = 0;

private:
    ChunkWriter m_writer;
    bool m_recording = false;
};

// Reads the whole stream, then answers with the next scripted answer, or waits for the test to
// answer the call.
class FakeTranscriber final : public DictationTranscribing {
public:
    using Answer = std::variant<QString, std::exception_ptr>;

    struct Call {
        QByteArray audio;
        int chunks = 0;
        bool streamEnded = false;
        bool cancelled = false;
        std::shared_ptr<AsyncSlot<QString>> answer = AsyncSlot<QString>::create();
    };

    QCoro::Task<QString> transcribeDictation(ChunkReader audio, std::stop_token token) override {
        auto call = std::make_shared<Call>();
        calls.push_back(call);
        try {
            while (auto chunk = co_await audio.next(token)) {
                call->audio += *chunk;
                ++call->chunks;
            }
            call->streamEnded = true;
            if (!script.empty()) {
                answer(*call, script.front());
                script.pop_front();
            }
            co_return co_await call->answer->wait(token);
        } catch (const CancellationError&) {
            call->cancelled = token.stop_requested();
            throw;
        }
    }

    bool isRetryableTranscriptionError(const std::exception_ptr& error) const override {
        return tavrel::isRetryableTranscriptionError(error);
    }

    static void answer(Call& call, const Answer& answer) {
        if (const auto* text = std::get_if<QString>(&answer))
            call.answer->complete(*text);
        else
            call.answer->fail(std::get<std::exception_ptr>(answer));
    }

    std::deque<Answer> script;
    QList<std::shared_ptr<Call>> calls;
};

template <typename E, typename... Args> std::exception_ptr failure(Args&&... args) {
    return std::make_exception_ptr(E(std::forward<Args>(args)...));
}

} // namespace tavrel::testing
