#include "audio/audio_capture_session.h"
#include "audio/device_capture.h"
#include "audio/recording_error.h"
#include "pcm.h"
#include "recorded_stream.h"
#include "support/await.h"
#include "support/platform/manual_clock.h"
#include "support/platform/memory_audio_hardware.h"

#include <QTest>
#include <atomic>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

namespace {

const AudioFormat stereo48k{48000, 2, AudioSampleFormat::float32, true};
constexpr AudioDeviceId mic = 7;

// A session recording from an in-memory device whose buffers arrive on a worker thread.
struct Rig {
    ManualClock clock;
    MemoryAudioHardware hardware;
    std::shared_ptr<AudioCaptureSession> session;
    ChunkReader reader;
    std::unique_ptr<DeviceCapture> capture;
    std::atomic<int> soundCalls = 0;
    std::vector<float> levels; // written on the capture queue, read after waitUntilIdle

    explicit Rig(const AudioFormat& format) {
        hardware.addInputDevice(mic, {format});
        auto [writer, streamReader] = makeChunkStream();
        reader = std::move(streamReader);
        session = std::make_shared<AudioCaptureSession>(
            writer, [this](float level) { levels.push_back(level); },
            [this](std::weak_ptr<AudioCaptureSession>) { ++soundCalls; }, clock);
        capture = std::make_unique<DeviceCapture>(hardware, mic, session);
    }

    // 10 ms buffers of a tone, the n-th captured at n * 10 ms.
    void deliverTone(const AudioFormat& format, int first, int count) {
        const int frames = static_cast<int>(format.sampleRate / 100);
        for (int n = first; n < first + count; ++n)
            hardware.deliver(mic, tone(format, 440, 0.5, frames, n * frames),
                             Clock::Instant(n * 10ms));
        hardware.waitUntilIdle();
    }

    StreamEnd end() { return testing::await(readAll(std::move(reader))); }
};

} // namespace

class TestAudioCaptureSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chunksAreLargeEnoughAndAddUpToTheRecording() {
        Rig rig(stereo48k);
        rig.deliverTone(stereo48k, 0, 37);
        rig.session->requestStop(Clock::Instant(365ms), [] {});
        rig.deliverTone(stereo48k, 37, 1);

        const auto end = rig.end();
        QVERIFY(!end.error);
        QVERIFY(end.chunks.size() >= 2);
        for (qsizetype i = 0; i + 1 < end.chunks.size(); ++i)
            QVERIFY(end.chunks[i].size() >= AudioCaptureSession::minimumChunkBytes);
        for (const auto& chunk : end.chunks)
            QCOMPARE(chunk.size() % 2, 0);
        QCOMPARE(end.joined(), rig.session->recordedAudio());
        // 38 buffers of 10 ms at 16 kHz, the resampler flushed by the final one.
        QCOMPARE(rig.session->recordedAudio().size(), 38 * 160 * 2);
    }

    void theBufferCoveringTheStopMomentIsTheLast_data() {
        QTest::addColumn<int>("stopMs");
        QTest::addColumn<int>("expectedBuffers");
        QTest::newRow("inside a buffer") << 95 << 10;
        QTest::newRow("at a buffer's end") << 100 << 10;
        QTest::newRow("just after a buffer's end") << 101 << 11;
    }

    void theBufferCoveringTheStopMomentIsTheLast() {
        QFETCH(int, stopMs);
        QFETCH(int, expectedBuffers);
        Rig rig(target);
        int finishes = 0;
        QVERIFY(!rig.session->requestStop(Clock::Instant(std::chrono::milliseconds(stopMs)),
                                          [&finishes] { ++finishes; }));
        rig.deliverTone(target, 0, 15);

        const auto end = rig.end();
        QVERIFY(!end.error);
        QCOMPARE(finishes, 1);
        QCOMPARE(end.joined().size(), expectedBuffers * 320);
        QCOMPARE(end.joined(), tone(target, 440, 0.5, expectedBuffers * 160));
        QVERIFY(rig.session->isFinished());
    }

    void aBufferWithoutHostTimeIsFinalOnceAStopIsAsked() {
        Rig rig(target);
        rig.hardware.deliver(mic, tone(target, 440, 0.5, 160), std::nullopt);
        rig.hardware.waitUntilIdle();
        QVERIFY(!rig.session->isFinished());
        rig.session->requestStop(Clock::Instant(1h), [] {});
        rig.hardware.deliver(mic, tone(target, 440, 0.5, 160), std::nullopt);
        rig.hardware.waitUntilIdle();
        QVERIFY(rig.session->isFinished());
        // The short remainder is the last chunk.
        const auto end = rig.end();
        QCOMPARE(end.chunks.size(), 1);
        QCOMPARE(end.chunks.front().size(), 640);
    }

    void finishDropsWhatIsPendingAndRunsStopHandlersOnce() {
        Rig rig(target);
        int finishes = 0;
        rig.deliverTone(target, 0, 5); // 1600 bytes: one chunk
        rig.deliverTone(target, 5, 2); // 640 bytes pending
        rig.session->requestStop(Clock::Instant(1h), [&finishes] { ++finishes; });
        rig.session->finish();
        rig.session->finish(std::make_exception_ptr(CancellationError()));
        rig.deliverTone(target, 7, 20);

        QCOMPARE(finishes, 1);
        const auto end = rig.end();
        QVERIFY(!end.error);
        QCOMPARE(end.chunks.size(), 1);
        QCOMPARE(end.chunks.front().size(), 1600);
        QCOMPARE(rig.session->recordedAudio().size(), 1600);
    }

    void aStopAskedAfterTheEndIsAnsweredAtOnce() {
        Rig rig(target);
        rig.session->finish(
            std::make_exception_ptr(RecordingError(RecordingError::Code::failedToCreateRecorder)));
        bool called = false;
        QVERIFY(rig.session->requestStop(Clock::Instant(0ms), [&called] { called = true; }));
        QVERIFY(!called);
        const auto end = rig.end();
        QVERIFY_THROWS_EXCEPTION(RecordingError, std::rethrow_exception(end.error));
    }

    void everyStopHandlerRunsAndTheFirstStopMomentHolds() {
        Rig rig(target);
        int first = 0;
        int second = 0;
        rig.session->requestStop(Clock::Instant(55ms), [&first] { ++first; });
        rig.session->requestStop(Clock::Instant(200ms), [&second] { ++second; });
        rig.deliverTone(target, 0, 30);
        QCOMPARE(first, 1);
        QCOMPARE(second, 1);
        QCOMPARE(rig.session->recordedAudio().size(), 6 * 320);
    }

    void digitalSilenceIsNeverSound() {
        Rig rig(target);
        for (int n = 0; n < 20; ++n)
            rig.hardware.deliver(mic, silence(target, 160), Clock::Instant(n * 10ms));
        rig.hardware.waitUntilIdle();
        QCOMPARE(rig.soundCalls.load(), 0);

        std::vector<std::int16_t> almost(160, 0);
        almost[100] = -1;
        rig.hardware.deliver(mic, QByteArray(reinterpret_cast<const char*>(almost.data()), 320),
                             Clock::Instant(200ms));
        rig.deliverTone(target, 21, 5);
        QCOMPARE(rig.soundCalls.load(), 1);

        rig.hardware.runOnCaptureQueue([session = rig.session] { session->resetDeliveredSound(); });
        rig.deliverTone(target, 26, 2);
        QCOMPARE(rig.soundCalls.load(), 2);
    }

    void levelsAreReportedAtMostEvery33Milliseconds() {
        Rig rig(target);
        rig.deliverTone(target, 0, 1);
        rig.clock.advance(10ms);
        rig.deliverTone(target, 1, 1);
        rig.clock.advance(24ms);
        rig.deliverTone(target, 2, 1);
        QCOMPARE(rig.levels.size(), std::size_t(2));
        // A 0.5 sine is -9 dBFS: 0.82 on the scale.
        QVERIFY(std::abs(rig.levels[0] - 0.82f) < 0.01f);
    }

    void aNonInterleavedDeviceRecordsItsFirstChannel() {
        const AudioFormat planar{16000, 1, AudioSampleFormat::int16, false};
        Rig rig(planar);
        rig.session->requestStop(Clock::Instant(5ms), [] {});
        const QByteArray first = tone(target, 440, 0.5, 160);
        const QByteArray second = tone(target, 1000, 0.9, 160);
        rig.hardware.deliverBuffers(mic, {first, second}, Clock::Instant(0ms));
        rig.hardware.waitUntilIdle();
        QCOMPARE(rig.session->recordedAudio(), first);
    }
};

QTEST_GUILESS_MAIN(TestAudioCaptureSession)
#include "tst_audio_capture_session.moc"
