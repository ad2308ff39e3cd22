#include "audio/audio_recording_service.h"
#include "pcm.h"
#include "recorded_stream.h"
#include "support/await.h"
#include "support/platform/manual_clock.h"
#include "support/platform/memory_audio_hardware.h"

#include <QCoreApplication>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

namespace {

constexpr AudioDeviceId builtIn = 1;
constexpr AudioDeviceId usbMic = 2;
constexpr AudioDeviceId headset = 3;
constexpr AudioDeviceId speakers = 10;

QString errorTextOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.userFacingDescription();
    }
    return QStringLiteral("no error");
}

struct Rig {
    ManualClock clock;
    MemoryAudioHardware hardware;
    SettledOnDestruction settledAfterService;
    AudioRecordingService service{hardware, clock};
    QList<float> levels;
    QList<bool> readiness;
    int frame = 0;

    Rig() {
        clock.advance(1h);
        hardware.addInputDevice(builtIn, {{16000, 1, AudioSampleFormat::int16, true}});
        hardware.addInputDevice(usbMic,
                                {{44100, 1, AudioSampleFormat::int16, true}, AudioTransport::usb});
        hardware.addInputDevice(
            headset,
            {{16000, 1, AudioSampleFormat::int16, true}, AudioTransport::bluetooth, 16000});
        hardware.addOutputDevice(speakers, 48000);
        hardware.setDefaultOutputDevice(speakers);
        hardware.setDefaultInputDevice(builtIn);
        service.setOnAudioLevelUpdate([this](float level) { levels << level; });
        service.setOnInputReadinessChange([this](bool ready) { readiness << ready; });
    }

    // Lets the capture queue and the main loop run until both have nothing left to do.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            hardware.waitUntilIdle();
            QCoreApplication::processEvents();
        }
    }

    // 10 ms of a tone from device, captured the moment before the clock's present.
    void speak(AudioDeviceId device, int buffers = 1) {
        const auto format = *hardware.deviceInputFormat(device);
        const int frames = static_cast<int>(format.sampleRate / 100);
        for (int i = 0; i < buffers; ++i) {
            clock.advance(10ms);
            hardware.deliver(device, tone(format, 440, 0.5, frames, frame), clock.now() - 10ms);
            frame += frames;
        }
        settle();
    }

    void silence(AudioDeviceId device, int buffers) {
        const auto format = *hardware.deviceInputFormat(device);
        for (int i = 0; i < buffers; ++i) {
            clock.advance(10ms);
            hardware.deliver(device,
                             testing::silence(format, static_cast<int>(format.sampleRate / 100)),
                             clock.now() - 10ms);
        }
        settle();
    }

    void waitForSleepers(int count) { QTRY_COMPARE(clock.pendingSleepers(), count); }

    // A change of the default input that the service has finished handling.
    void switchTo(std::optional<AudioDeviceId> device) {
        hardware.setDefaultInputDevice(device);
        settle();
    }
};

} // namespace

class TestAudioRecordingService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusalsCarryTheirTexts() {
        Rig rig;
        QCOMPARE(errorTextOf([&] { testing::await(rig.service.stopRecording()); }),
                 QStringLiteral("No active recording"));
        rig.service.cancelRecording();

        rig.hardware.setAuthorized(false);
        QCOMPARE(errorTextOf([&] { rig.service.startRecording(); }),
                 QStringLiteral("Microphone permission is not granted"));
        rig.hardware.setAuthorized(true);

        rig.switchTo(std::nullopt);
        QCOMPARE(errorTextOf([&] { rig.service.startRecording(); }),
                 QStringLiteral("No microphone device detected"));
        rig.switchTo(builtIn);

        rig.hardware.failNextStart();
        QCOMPARE(errorTextOf([&] { rig.service.startRecording(); }),
                 QStringLiteral("No microphone device detected"));
        QVERIFY(!rig.service.isRecording());
        rig.settle();
        QCOMPARE(rig.hardware.liveProcCount(), 0);

        auto reader = rig.service.startRecording();
        QCOMPARE(errorTextOf([&] { rig.service.startRecording(); }),
                 QStringLiteral("A recording is already in progress"));
        rig.service.cancelRecording();
    }

    void aBuiltInMicrophoneIsReadyAtOnceAndReportsLevels() {
        Rig rig;
        auto reader = rig.service.startRecording();
        QVERIFY(rig.service.isInputReady());
        rig.speak(builtIn, 3);
        QVERIFY(!rig.levels.isEmpty());
        QVERIFY(rig.levels.first() > 0.7f);
        QVERIFY(rig.readiness.isEmpty());
        rig.service.cancelRecording();
    }

    void warmUpIsNeededOnlyForAnIdleBluetoothInputAtAnotherRate_data() {
        QTest::addColumn<int>("transport");
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("inputRate");
        QTest::addColumn<bool>("expected");
        const int bluetooth = static_cast<int>(AudioTransport::bluetooth);
        QTest::newRow("idle bluetooth, other rate") << bluetooth << false << 16000.0 << true;
        QTest::newRow("idle bluetooth, same rate") << bluetooth << false << 48000.0 << false;
        QTest::newRow("running bluetooth") << bluetooth << true << 16000.0 << false;
        QTest::newRow("usb") << static_cast<int>(AudioTransport::usb) << false << 16000.0 << false;
    }

    void warmUpIsNeededOnlyForAnIdleBluetoothInputAtAnotherRate() {
        QFETCH(int, transport);
        QFETCH(bool, running);
        QFETCH(double, inputRate);
        QFETCH(bool, expected);
        Rig rig;
        rig.hardware.addInputDevice(headset, {{16000, 1, AudioSampleFormat::int16, true},
                                              static_cast<AudioTransport>(transport),
                                              inputRate,
                                              running});
        rig.switchTo(headset);
        auto reader = rig.service.startRecording();
        QCOMPARE(rig.service.isInputReady(), !expected);
        rig.service.cancelRecording();
    }

    void aWarmingHeadsetBecomesReadyAtItsFirstSound() {
        Rig rig;
        rig.switchTo(headset);
        auto reader = rig.service.startRecording();
        QVERIFY(!rig.service.isInputReady());
        rig.silence(headset, 10);
        QVERIFY(!rig.service.isInputReady());
        QVERIFY(rig.levels.isEmpty());
        rig.speak(headset, 4);
        QVERIFY(rig.service.isInputReady());
        QCOMPARE(rig.readiness, QList<bool>{true});
        // The warm-up timer has nothing left to do.
        rig.waitForSleepers(1);
        rig.clock.advance(2s);
        rig.settle();
        QCOMPARE(rig.readiness, QList<bool>{true});
        rig.service.cancelRecording();
    }

    void aSilentHeadsetBecomesReadyAfterTheWarmUp() {
        Rig rig;
        rig.switchTo(headset);
        auto reader = rig.service.startRecording();
        rig.waitForSleepers(1);
        rig.clock.advance(1199ms);
        rig.settle();
        QVERIFY(!rig.service.isInputReady());
        rig.clock.advance(1ms);
        rig.settle();
        QVERIFY(rig.service.isInputReady());
        QCOMPARE(rig.readiness, QList<bool>{true});
        rig.service.cancelRecording();
    }

    void aCancelVoidsThePendingWarmUp() {
        Rig rig;
        rig.switchTo(headset);
        auto reader = rig.service.startRecording();
        rig.waitForSleepers(1);
        rig.service.cancelRecording();
        rig.clock.advance(2s);
        rig.settle();
        QVERIFY(!rig.service.isInputReady());
        QVERIFY(rig.readiness.isEmpty());
    }

    void aStopEndsWithTheBufferCoveringItsMoment() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 12);
        auto stop = rig.service.stopRecording();
        rig.speak(builtIn, 1); // covers the stop moment
        rig.speak(builtIn, 3); // after the end: ignored
        const QByteArray audio = testing::await(std::move(stop));
        const auto end = testing::await(readAll(std::move(reader)));

        QVERIFY(!end.error);
        QCOMPARE(end.joined(), audio);
        QCOMPARE(audio.size(), 13 * 160 * 2);
        QVERIFY(!rig.service.isRecording());
        rig.settle();
        QVERIFY(!rig.hardware.isStarted(builtIn));
        QCOMPARE(rig.hardware.liveProcCount(), 0);
    }

    void aSilentDeviceIsStoppedBytheFallbackAfterOneSecond() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 7); // one chunk of 1600 bytes, 640 pending
        rig.clock.advance(100ms);
        auto stop = rig.service.stopRecording();
        rig.waitForSleepers(1);
        rig.clock.advance(999ms);
        rig.settle();
        QVERIFY(rig.service.isRecording());
        rig.clock.advance(1ms);
        const QByteArray audio = testing::await(std::move(stop));
        QCOMPARE(audio.size(), 1600);
        const auto end = testing::await(readAll(std::move(reader)));
        QVERIFY(!end.error);
        QCOMPARE(end.joined(), audio);
    }

    void aSecondStopDoesNotStrandTheFirst() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 6);
        auto first = rig.service.stopRecording();
        auto second = rig.service.stopRecording();
        rig.speak(builtIn, 1);
        const QByteArray firstAudio = testing::await(std::move(first), 2s);
        const QByteArray secondAudio = testing::await(std::move(second), 2s);
        QCOMPARE(firstAudio.size(), 7 * 320);
        QCOMPARE(secondAudio, firstAudio);
        QVERIFY(!rig.service.isRecording());
    }

    void aSecondStopDoesNotStrandTheFirstWhenTheDeviceIsSilent() {
        Rig rig;
        auto reader = rig.service.startRecording();
        auto first = rig.service.stopRecording();
        auto second = rig.service.stopRecording();
        rig.waitForSleepers(2);
        rig.clock.advance(1s);
        QCOMPARE(testing::await(std::move(first), 2s), QByteArray());
        QCOMPARE(testing::await(std::move(second), 2s), QByteArray());
    }

    void cancellingFailsTheStreamAndReleasesTheDevice() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 8);
        rig.service.cancelRecording();
        const auto end = testing::await(readAll(std::move(reader)));
        QVERIFY_THROWS_EXCEPTION(CancellationError, std::rethrow_exception(end.error));
        QVERIFY(!rig.service.isRecording());
        QVERIFY(!rig.hardware.isStarted(builtIn));
        rig.settle();
        QCOMPARE(rig.hardware.liveProcCount(), 0);

        auto next = rig.service.startRecording();
        QVERIFY(rig.hardware.isStarted(builtIn));
        rig.service.cancelRecording();
    }

    void aStopWaitingDuringACancelReturnsWhatWasRecorded() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 5);
        auto stop = rig.service.stopRecording();
        rig.service.cancelRecording();
        QCOMPARE(testing::await(std::move(stop)).size(), 1600);
    }

    void aStopFinishingAfterACancelLeavesTheNextRecordingAlone() {
        Rig rig;
        auto reader = rig.service.startRecording();
        auto stop = rig.service.stopRecording();
        rig.service.cancelRecording();
        auto next = rig.service.startRecording();
        testing::await(std::move(stop));
        QVERIFY(rig.service.isRecording());
        QVERIFY(rig.hardware.isStarted(builtIn));
        rig.service.cancelRecording();
    }

    void switchingTheDefaultInputContinuesTheStreamOnTheNewDevice() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 7);
        rig.switchTo(usbMic);
        QVERIFY(!rig.hardware.isStarted(builtIn));
        QVERIFY(rig.hardware.isStarted(usbMic));
        rig.speak(builtIn, 5); // the old device is no longer heard
        rig.speak(usbMic, 10);
        auto stop = rig.service.stopRecording();
        rig.speak(usbMic, 1);
        const QByteArray audio = testing::await(std::move(stop));
        const auto end = testing::await(readAll(std::move(reader)));

        QVERIFY(!end.error);
        QCOMPARE(end.joined(), audio);
        for (qsizetype i = 0; i + 1 < end.chunks.size(); ++i)
            QVERIFY(end.chunks[i].size() >= 1600);
        // 7 buffers from the first device, then 11 from the second (pending audio carried over).
        QVERIFY(std::abs(audio.size() - 18 * 320) <= 8);
    }

    void afterThreeRestartsFurtherChangesAreIgnored() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.switchTo(usbMic);
        rig.switchTo(builtIn);
        rig.switchTo(usbMic);
        QVERIFY(rig.hardware.isStarted(usbMic));
        rig.switchTo(builtIn);
        QVERIFY(rig.hardware.isStarted(usbMic));
        QVERIFY(!rig.hardware.isStarted(builtIn));
        rig.service.cancelRecording();

        // The next recording has its own three.
        rig.switchTo(usbMic);
        auto next = rig.service.startRecording();
        rig.switchTo(builtIn);
        QVERIFY(rig.hardware.isStarted(builtIn));
        rig.service.cancelRecording();
    }

    void notificationsWithinOneTurnAreHandledOnce() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.hardware.setDefaultInputDevice(usbMic);
        rig.hardware.setDefaultInputDevice(builtIn);
        rig.hardware.setDefaultInputDevice(usbMic);
        rig.hardware.waitUntilIdle();
        rig.settle();
        QVERIFY(rig.hardware.isStarted(usbMic));
        // One restart used: two more are left.
        rig.switchTo(builtIn);
        rig.switchTo(usbMic);
        QVERIFY(rig.hardware.isStarted(usbMic));
        rig.service.cancelRecording();
    }

    void aFormatChangeRestartsOnTheSameDevice() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 2);
        rig.hardware.setInputFormat(builtIn, {44100, 2, AudioSampleFormat::int16, true});
        rig.settle();
        QVERIFY(rig.hardware.isStarted(builtIn));
        rig.speak(builtIn, 5);
        auto stop = rig.service.stopRecording();
        rig.speak(builtIn, 1);
        const QByteArray audio = testing::await(std::move(stop));
        QVERIFY(std::abs(audio.size() - 8 * 320) <= 8);
    }

    void unpluggingTheOnlyInputEndsTheStream() {
        Rig rig;
        auto reader = rig.service.startRecording();
        rig.speak(builtIn, 6);
        rig.hardware.removeInputDevice(builtIn);
        rig.settle();
        const auto end = testing::await(readAll(std::move(reader)));
        QCOMPARE(end.errorText(), QStringLiteral("No microphone device detected"));
        QCOMPARE(end.joined().size(), 1600);
        QVERIFY(rig.service.isRecording());

        // The stop answers at once with what was yielded.
        QCOMPARE(testing::await(rig.service.stopRecording()).size(), 1600);
        QVERIFY(!rig.service.isRecording());
    }

    void aRestartFindingAWarmingHeadsetWaitsForItAgain() {
        Rig rig;
        auto reader = rig.service.startRecording();
        QVERIFY(rig.service.isInputReady());
        rig.switchTo(headset);
        QVERIFY(!rig.service.isInputReady());
        QCOMPARE(rig.readiness, QList<bool>{false});
        rig.speak(headset, 1);
        QCOMPARE(rig.readiness, (QList<bool>{false, true}));
        rig.service.cancelRecording();
    }
};

QTEST_GUILESS_MAIN(TestAudioRecordingService)
#include "tst_audio_recording_service.moc"
