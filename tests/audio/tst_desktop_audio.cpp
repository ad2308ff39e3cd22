// Records the harness's virtual microphone through the real sound server.
#include "audio/audio_recording_service.h"
#include "recorded_stream.h"
#include "support/await.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return {};
}

// What the pipe source records is whatever is written to this FIFO, at real-time speed.
void playIntoMicrophone(const QByteArray& pcm) {
    const int fd = ::open(qgetenv("TAVREL_TEST_MIC_FIFO").constData(), O_WRONLY);
    if (fd < 0)
        return;
    qsizetype offset = 0;
    while (offset < pcm.size()) {
        const auto written =
            ::write(fd, pcm.constData() + offset, static_cast<size_t>(pcm.size() - offset));
        if (written <= 0)
            break;
        offset += written;
    }
    ::close(fd);
}

double rmsOf(const QByteArray& pcm) {
    const auto count = pcm.size() / 2;
    if (count == 0)
        return 0;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i) {
        std::int16_t sample;
        std::memcpy(&sample, pcm.constData() + 2 * i, 2);
        sum += (sample / 32768.0) * (sample / 32768.0);
    }
    return std::sqrt(sum / static_cast<double>(count));
}

QString setDefaultSource(const QString& name) {
    return run(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), name});
}

} // namespace

class TestDesktopAudio : public QObject {
    Q_OBJECT

    QTemporaryDir m_scratch;
    QByteArray m_speech;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("TAVREL_TEST_MIC_FIFO"),
                 "run through tests/desktop/harness.sh");
        const QString wav = m_scratch.filePath(QStringLiteral("speech.wav"));
        const QString raw = m_scratch.filePath(QStringLiteral("speech.raw"));
        const QString spoken = run(
            QStringLiteral("espeak-ng"),
            {QStringLiteral("-w"), wav,
             QStringLiteral("Please insert this sentence at the cursor, then stop listening.")});
        QVERIFY2(spoken.isEmpty(), qPrintable(spoken));
        const QString converted = run(
            QStringLiteral("sox"),
            {wav, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
             QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
             QStringLiteral("signed-integer"), QStringLiteral("-t"), QStringLiteral("raw"), raw});
        QVERIFY2(converted.isEmpty(), qPrintable(converted));
        QFile file(raw);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_speech = file.readAll();
        QVERIFY(m_speech.size() > 32000);
    }

    void speechArrivesAsChunksOfTheRecordingFormat() {
        AudioRecordingService service(AudioHardware::system());
        float loudest = 0;
        service.setOnAudioLevelUpdate(
            [&loudest](float level) { loudest = std::max(loudest, level); });

        QElapsedTimer elapsed;
        elapsed.start();
        auto reader = service.startRecording();
        QVERIFY(service.isInputReady());
        auto stream = readAll(std::move(reader));
        std::thread speaker(playIntoMicrophone, m_speech);
        // The speech, then half a second of the silence that follows it.
        const auto speechMs = m_speech.size() / 32;
        QTest::qWait(static_cast<int>(speechMs) + 500);
        const auto stopMs = elapsed.elapsed();
        const QByteArray audio = testing::await(service.stopRecording());
        speaker.join();
        const auto end = testing::await(std::move(stream));

        QVERIFY(!end.error);
        QVERIFY(!end.chunks.isEmpty());
        QByteArray joined;
        for (qsizetype i = 0; i < end.chunks.size(); ++i) {
            QCOMPARE(end.chunks[i].size() % 2, 0);
            if (i + 1 < end.chunks.size())
                QVERIFY(end.chunks[i].size() >= 1600);
            joined += end.chunks[i];
        }
        QCOMPARE(joined, audio);
        // 16 kHz mono 16-bit: 32 bytes a millisecond. The recording holds the whole speech and
        // no more than the sound server can have buffered beyond the stop; the exact stop
        // moment is proven with the in-memory device, where timing is not at the machine's mercy.
        const double recordedMs = audio.size() / 32.0;
        QVERIFY2(recordedMs >= static_cast<double>(speechMs) &&
                     recordedMs < static_cast<double>(stopMs) + 2000.0,
                 qPrintable(QStringLiteral("recorded %1 ms in %2 ms").arg(recordedMs).arg(stopMs)));
        QVERIFY2(rmsOf(audio) > 0.02, qPrintable(QString::number(rmsOf(audio))));
        QVERIFY2(loudest > 0.3f, qPrintable(QString::number(loudest)));
    }

    void aMonitorOfTheSpeakersIsNoMicrophone() {
        const QString monitor = setDefaultSource(QStringLiteral("tavrel_speaker.monitor"));
        QVERIFY2(monitor.isEmpty(), qPrintable(monitor));
        AudioRecordingService service(AudioHardware::system());
        try {
            service.startRecording();
            QFAIL("a monitor source was recorded");
        } catch (const RecordingError& error) {
            QCOMPARE(error.userFacingDescription(),
                     QStringLiteral("No microphone device detected"));
        }
        QVERIFY(!service.isRecording());
        QVERIFY(setDefaultSource(QStringLiteral("tavrel_mic")).isEmpty());
    }

    void theCaptureFollowsTheDefaultSourceAndItsRemoval() {
        const QString loaded =
            run(QStringLiteral("pactl"),
                {QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                 QStringLiteral("source_name=tavrel_tone"), QStringLiteral("rate=16000"),
                 QStringLiteral("frequency=440")});
        QVERIFY2(loaded.isEmpty(), qPrintable(loaded));
        AudioRecordingService service(AudioHardware::system());
        auto reader = service.startRecording();
        auto stream = readAll(std::move(reader));
        QTest::qWait(500);
        QVERIFY(setDefaultSource(QStringLiteral("tavrel_tone")).isEmpty());
        QTest::qWait(1000);
        // The recorded source leaves; the server makes the microphone the default again.
        QVERIFY(run(QStringLiteral("pactl"),
                    {QStringLiteral("unload-module"), QStringLiteral("module-sine-source")})
                    .isEmpty());
        QTest::qWait(700);
        QVERIFY(service.isRecording());
        const QByteArray audio = testing::await(service.stopRecording());
        const auto end = testing::await(std::move(stream));
        QVERIFY(setDefaultSource(QStringLiteral("tavrel_mic")).isEmpty());

        QVERIFY(!end.error);
        // Silent microphone, then the tone source's loud sine, then the microphone again.
        const double before = rmsOf(audio.left(8000));
        const double after = rmsOf(audio.right(8000));
        double loudest = 0;
        for (qsizetype offset = 0; offset + 8000 <= audio.size(); offset += 8000)
            loudest = std::max(loudest, rmsOf(audio.mid(offset, 8000)));
        QVERIFY2(before < 0.001 && after < 0.001 && loudest > 0.3,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(loudest).arg(after)));
    }
};

QTEST_GUILESS_MAIN(TestDesktopAudio)
#include "tst_desktop_audio.moc"
