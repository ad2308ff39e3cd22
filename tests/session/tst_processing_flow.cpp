#include "core/async/task.h"
#include "session/processing_flow_handler.h"
#include "session_fakes.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/platform/manual_clock.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<tavrel::testing::FakeTranscriber::Answer>)

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

namespace {

using Cause = PasteOutcome::Cause;

struct Fixture {
    ManualClock clock;
    FakeRecorder recorder;
    FakeIndicator indicator;
    FakePaste paste;
    FakeCues cues;
    FakeTranscriber transcriber;
    // Destroyed right after the store: its cancelled expiry ends while the clock exists.
    SettledOnDestruction settledAfterStore;
    LastRecordingStore lastRecording{clock};
    int deactivations = 0;
    ProcessingFlowHandler flow{
        recorder, lastRecording, paste, indicator, [this] { ++deactivations; },
        cues,     transcriber,   clock};

    // Listening as the coordinator starts it: the transcription runs on the live stream.
    TaskHandle<QString> startListening() {
        auto reader = std::make_shared<ChunkReader>(recorder.startRecording());
        return spawnMain([this, reader](std::stop_token token) -> QCoro::Task<QString> {
            co_return co_await transcriber.transcribeDictation(std::move(*reader), token);
        });
    }

    TaskHandle<void> process(TaskHandle<QString> pending) {
        return spawnMain([this, pending](std::stop_token token) -> QCoro::Task<void> {
            co_await flow.process(pending, token);
        });
    }

    TaskHandle<void> dictate() {
        auto pending = startListening();
        settle();
        return process(pending);
    }
};

bool statusIs(const std::optional<IndicatorEvent>& event, const QString& message,
              std::optional<double> delay) {
    return event && event->message == message && event->hideDelay == delay;
}

} // namespace

class TestProcessingFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deliverTranscript_data() {
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<PasteOutcome>("outcome");
        QTest::addColumn<QStringList>("pasted");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("hideDelay");
        QTest::newRow("pasted without surrounding whitespace")
            << QStringLiteral(" \n Hello there.\t\n") << PasteOutcome::insertedAll()
            << QStringList{"Hello there."} << QStringLiteral("Pasted") << 1.0;
        QTest::newRow("only whitespace is no speech")
            << QStringLiteral("  \n\t \n") << PasteOutcome::insertedAll() << QStringList{}
            << QStringLiteral("NoSpeech") << 1.4;
        QTest::newRow("empty is no speech") << QString() << PasteOutcome::insertedAll()
                                            << QStringList{} << QStringLiteral("NoSpeech") << 1.4;
        QTest::newRow("paste refused")
            << QStringLiteral("Hello")
            << PasteOutcome::notInserted(Cause::accessibilityNotTrusted, false)
            << QStringList{"Hello"} << QStringLiteral("Paste failed (check Accessibility)") << 1.8;
        QTest::newRow("shortcut held: copied, never called pasted")
            << QStringLiteral("Hello") << PasteOutcome::notInserted(Cause::shortcutHeld, true)
            << QStringList{"Hello"} << QStringLiteral("Copied, not pasted (shortcut held)") << 2.5;
    }

    void deliverTranscript() {
        QFETCH(QString, transcript);
        QFETCH(PasteOutcome, outcome);
        QFETCH(QStringList, pasted);
        QFETCH(QString, status);
        QFETCH(double, hideDelay);
        Fixture f;
        f.paste.outcome = outcome;
        LogCapture logs;
        f.flow.deliverTranscript(transcript);
        QCOMPARE(f.paste.pasted, pasted);
        QCOMPARE(f.indicator.statuses(), QList<QString>{status});
        QVERIFY(statusIs(f.indicator.lastStatus(), status, hideDelay));
        QCOMPARE(logs.contains(QStringLiteral("Paste outcome: ") + status), !pasted.isEmpty());
    }

    void dictationIsStoppedKeptAndPasted() {
        Fixture f;
        f.transcriber.script.push_back(QStringLiteral("  hello world\n"));
        testing::await(f.dictate().result());
        QCOMPARE(f.deactivations, 1);
        QCOMPARE(f.cues.stopCues, 1);
        QCOMPARE(f.recorder.stops, 1);
        QVERIFY(statusIs(f.indicator.events.first(), QStringLiteral("Processing"), std::nullopt));
        QCOMPARE(f.paste.pasted, QList<QString>{QStringLiteral("hello world")});
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("Pasted"), 1.0));
        QCOMPARE(f.lastRecording.audio(), f.recorder.spoken);
        QCOMPARE(f.transcriber.calls.size(), 1);
        QCOMPARE(f.transcriber.calls[0]->audio, f.recorder.spoken);
    }

    void failedStopCancelsTheTranscriptionAndKeepsTheEarlierRecording() {
        Fixture f;
        f.lastRecording.store("earlier");
        f.recorder.stopError = failure<Error>(QStringLiteral("Not recording"));
        testing::await(f.dictate().result());
        QVERIFY(f.transcriber.calls[0]->cancelled);
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("Not recording"), 2.5));
        QCOMPARE(f.lastRecording.audio(), QByteArray("earlier"));
        QVERIFY(f.paste.pasted.isEmpty());
    }

    void transcriptionFailures_data() {
        using Answers = QList<FakeTranscriber::Answer>;
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("hideDelay");
        QTest::addColumn<bool>("failed");
        QTest::newRow("500 then text") << Answers{providerFailure(500), QStringLiteral("hello")}
                                       << 2 << QStringLiteral("Pasted") << 1.0 << false;
        QTest::newRow("time-out then text")
            << Answers{failure<NetworkError>(NetworkErrorCode::timedOut, QStringLiteral("slow")),
                       QStringLiteral("hello")}
            << 2 << QStringLiteral("Pasted") << 1.0 << false;
        QTest::newRow("two retryable failures show the second")
            << Answers{providerFailure(429), providerFailure(503), QStringLiteral("never asked")}
            << 2 << QStringLiteral("ElevenLabs is unavailable (503)") << 2.5 << true;
        QTest::newRow("401 is not retried")
            << Answers{providerFailure(401, QStringLiteral("Invalid API key")),
                       QStringLiteral("never asked")}
            << 1 << QStringLiteral("ElevenLabs rejected the API key: Invalid API key") << 2.5
            << true;
        QTest::newRow("cancelled request is not retried")
            << Answers{failure<NetworkError>(NetworkErrorCode::cancelled,
                                             QStringLiteral("cancelled")),
                       QStringLiteral("never asked")}
            << 1 << QStringLiteral("Network error: cancelled") << 2.5 << true;
        QTest::newRow("retry yields no speech")
            << Answers{providerFailure(503), QStringLiteral(" ")} << 2 << QStringLiteral("NoSpeech")
            << 1.4 << false;
    }

    void transcriptionFailures() {
        QFETCH(QList<FakeTranscriber::Answer>, answers);
        QFETCH(int, requests);
        QFETCH(QString, status);
        QFETCH(double, hideDelay);
        QFETCH(bool, failed);
        LogCapture logs;
        Fixture f;
        f.transcriber.script.assign(answers.begin(), answers.end());
        auto task = f.dictate();
        settle();
        f.clock.advance(1s);
        testing::await(task.result());
        QCOMPARE(f.transcriber.calls.size(), requests);
        QVERIFY(statusIs(f.indicator.lastStatus(), status, hideDelay));
        QCOMPARE(f.indicator.statuses().size(), 2);
        QCOMPARE(f.lastRecording.audio(), f.recorder.spoken);
        QCOMPARE(logs.contains(QStringLiteral("Dictation failed: ") + status), failed);
    }

    void retrySendsTheKeptAudioInOneRequestAfterOneSecond() {
        Fixture f;
        f.recorder.spoken = QByteArray(1600, 'a') + QByteArray(1600, 'b');
        f.transcriber.script = {providerFailure(500), QStringLiteral("again")};
        auto task = f.dictate();
        settle();
        QCOMPARE(f.transcriber.calls.size(), 1);
        f.clock.advance(999ms);
        settle();
        QCOMPARE(f.transcriber.calls.size(), 1);
        QCOMPARE(f.indicator.statuses(), QList<QString>{QStringLiteral("Processing")});
        f.clock.advance(1ms);
        testing::await(task.result());
        QCOMPARE(f.transcriber.calls.size(), 2);
        QCOMPARE(f.transcriber.calls[1]->audio, f.recorder.spoken);
        QCOMPARE(f.transcriber.calls[1]->chunks, 1);
        QCOMPARE(f.paste.pasted, QList<QString>{QStringLiteral("again")});
    }

    void cancelDuringTheRetryWaitSendsNothingMore() {
        Fixture f;
        f.transcriber.script = {providerFailure(500), QStringLiteral("never asked")};
        auto task = f.dictate();
        settle();
        QCOMPARE(f.clock.pendingSleepers(), 2); // the retry wait and the kept recording's expiry
        task.cancel();
        settle();
        QVERIFY(task.isFinished());
        f.clock.advance(2s);
        settle();
        QCOMPARE(f.transcriber.calls.size(), 1);
        QCOMPARE(f.indicator.statuses(), QList<QString>{QStringLiteral("Processing")});
        QVERIFY(f.paste.pasted.isEmpty());
    }

    void cancelWhileWaitingForTheTranscriptKeepsTheAudio() {
        Fixture f;
        auto task = f.dictate();
        settle();
        QCOMPARE(f.transcriber.calls.size(), 1);
        QVERIFY(f.transcriber.calls[0]->streamEnded);
        task.cancel();
        testing::await(task.result());
        QVERIFY(f.transcriber.calls[0]->cancelled);
        QCOMPARE(f.indicator.statuses(), QList<QString>{QStringLiteral("Processing")});
        QVERIFY(f.paste.pasted.isEmpty());
        QCOMPARE(f.lastRecording.audio(), f.recorder.spoken);
    }

    void cancelWhileStoppingStillKeepsTheRecording() {
        Fixture f;
        f.recorder.stopGate = AsyncSlot<void>::create();
        f.transcriber.script = {QStringLiteral("hello")};
        auto task = f.dictate();
        settle();
        task.cancel();
        f.recorder.stopGate->complete();
        testing::await(task.result());
        QCOMPARE(f.lastRecording.audio(), f.recorder.spoken);
        QCOMPARE(f.indicator.statuses(), QList<QString>{QStringLiteral("Processing")});
        QVERIFY(f.paste.pasted.isEmpty());
    }

    void cancelDuringTheRetryRequestShowsNothing() {
        Fixture f;
        f.transcriber.script = {providerFailure(500)};
        auto task = f.dictate();
        settle();
        f.clock.advance(1s);
        settle();
        QCOMPARE(f.transcriber.calls.size(), 2);
        task.cancel();
        testing::await(task.result());
        QVERIFY(f.transcriber.calls[1]->cancelled);
        QCOMPARE(f.indicator.statuses(), QList<QString>{QStringLiteral("Processing")});
    }
};

QTEST_GUILESS_MAIN(TestProcessingFlow)
#include "tst_processing_flow.moc"
