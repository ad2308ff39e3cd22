// The cue output on the harness's real sound server: what it plays is heard on the virtual
// speaker at its volume, a play restarts the sound, and a closed output leaves the server.
#include "platform/linux/pulse_cue_output.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <csignal>
#include <numbers>

using namespace tavrel;

namespace {

constexpr int rate = 44100;
constexpr double toneAmplitude = 0.8;
constexpr int waitMs = 10000;

PcmSound tone(double seconds) {
    const auto frames = static_cast<qsizetype>(seconds * rate);
    QByteArray samples(frames * 2, '\0');
    for (qsizetype i = 0; i < frames; ++i) {
        const double value =
            toneAmplitude * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate);
        qToLittleEndian(static_cast<qint16>(std::lround(value * 32767)), samples.data() + 2 * i);
    }
    return {rate, 1, samples};
}

QString pactl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    process.waitForFinished(waitMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The streams this process plays on the server now, by index.
QStringList ourSinkInputs() {
    QStringList indexes;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString listing = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    for (const QString& block : listing.split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        if (block.contains(QStringLiteral("application.process.id = \"%1\"").arg(pid)))
            indexes << block.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    return indexes;
}

bool connectedToTheServer() {
    const QString pid = QString::number(QCoreApplication::applicationPid());
    return pactl({QStringLiteral("list"), QStringLiteral("clients")})
        .contains(QStringLiteral("application.process.id = \"%1\"").arg(pid));
}

bool playbackThreadRuns() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // A thread's name keeps its first 15 bytes.
        if (comm.open(QIODevice::ReadOnly) &&
            comm.readAll().trimmed() == QByteArray("tavrel.cue-playback").left(15))
            return true;
    }
    return false;
}

// Records the virtual speaker from construction to peak().
class Speaker {
public:
    Speaker() {
        m_recorder.start(QStringLiteral("parecord"),
                         {QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                          QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=1"),
                          QStringLiteral("--latency-msec=20"), QStringLiteral("-d"),
                          QStringLiteral("tavrel_speaker.monitor")});
        m_recorder.waitForStarted(waitMs);
        // Recording before the sound starts.
        QTRY_VERIFY_WITH_TIMEOUT(!pactl({QStringLiteral("list"), QStringLiteral("short"),
                                         QStringLiteral("source-outputs")})
                                      .trimmed()
                                      .isEmpty(),
                                 waitMs);
    }

    // The loudest sample heard, as a fraction of full scale.
    double peak() {
        ::kill(static_cast<pid_t>(m_recorder.processId()), SIGINT);
        m_recorder.waitForFinished(waitMs);
        const QByteArray pcm = m_recorder.readAllStandardOutput();
        int loudest = 0;
        for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
            loudest = std::max(loudest, std::abs(int{qFromLittleEndian<qint16>(pcm.data() + i)}));
        return loudest / 32768.0;
    }

private:
    QProcess m_recorder;
};

} // namespace

class DesktopCueOutput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSoundIsHeardAtItsVolume_data() {
        QTest::addColumn<float>("volume");
        QTest::newRow("full") << 1.0f;
        QTest::newRow("cue volume") << 0.35f;
    }

    void aSoundIsHeardAtItsVolume() {
        QFETCH(float, volume);
        PulseCueOutput output;
        auto sound = output.load(QStringLiteral("tone"), tone(0.3));
        QVERIFY(sound);
        Speaker speaker;
        sound->setVolume(volume);
        sound->play();
        QVERIFY(sound->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!sound->isPlaying(), waitMs);
        QVERIFY(ourSinkInputs().isEmpty());
        QTest::qWait(300);
        const double heard = speaker.peak();
        QVERIFY2(std::abs(heard - toneAmplitude * volume) < 0.05 * toneAmplitude,
                 qPrintable(QStringLiteral("peak %1").arg(heard)));
    }

    void playingAgainRestartsTheSound() {
        PulseCueOutput output;
        auto sound = output.load(QStringLiteral("long tone"), tone(3.0));
        sound->play();
        QTRY_COMPARE_WITH_TIMEOUT(ourSinkInputs().size(), 1, waitMs);
        const QString first = ourSinkInputs().value(0);
        sound->play();
        QTRY_VERIFY_WITH_TIMEOUT(!ourSinkInputs().contains(first), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(ourSinkInputs().size(), 1, waitMs);
        QVERIFY(sound->isPlaying());
    }

    void playsAskedForAtOnceLeaveNoStreamBehind() {
        PulseCueOutput output;
        auto sound = output.load(QStringLiteral("tone"), tone(0.3));
        sound->play();
        QTRY_COMPARE_WITH_TIMEOUT(ourSinkInputs().size(), 1, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!sound->isPlaying(), waitMs);
        // Connected now: each play replaces a stream the server is still making.
        for (int play = 0; play < 10; ++play)
            sound->play();
        QTRY_VERIFY_WITH_TIMEOUT(!sound->isPlaying(), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(ourSinkInputs().isEmpty(), waitMs);
    }

    void stoppingOrDroppingASoundEndsItsStream_data() {
        QTest::addColumn<bool>("drop");
        QTest::newRow("stopped") << false;
        QTest::newRow("dropped") << true;
    }

    void stoppingOrDroppingASoundEndsItsStream() {
        QFETCH(bool, drop);
        PulseCueOutput output;
        auto sound = output.load(QStringLiteral("long tone"), tone(3.0));
        sound->play();
        QTRY_COMPARE_WITH_TIMEOUT(ourSinkInputs().size(), 1, waitMs);
        if (drop) {
            sound.reset();
        } else {
            sound->stop();
            QTRY_VERIFY_WITH_TIMEOUT(!sound->isPlaying(), waitMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(ourSinkInputs().isEmpty(), waitMs);
    }

    void closingStopsEverySoundAndLeavesTheServer() {
        PulseCueOutput output;
        auto playing = output.load(QStringLiteral("long tone"), tone(3.0));
        auto idle = output.load(QStringLiteral("tone"), tone(0.3));
        playing->play();
        QTRY_COMPARE_WITH_TIMEOUT(ourSinkInputs().size(), 1, waitMs);
        QVERIFY(playbackThreadRuns());
        output.close();
        QVERIFY(!playbackThreadRuns());
        QVERIFY(!playing->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!connectedToTheServer(), waitMs);
        QVERIFY(ourSinkInputs().isEmpty());
        // Silent from now on, and nothing connects again.
        idle->play();
        QVERIFY(!idle->isPlaying());
        QTest::qWait(300);
        QVERIFY(!connectedToTheServer());
        QVERIFY(!playbackThreadRuns());
    }

    void withoutASoundServerPlaysEndAndAreLogged() {
        const QByteArray server = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + QDir::tempPath().toUtf8() + "/no-such-sound-server");
        testing::LogCapture logs;
        PulseCueOutput output;
        auto sound = output.load(QStringLiteral("tone"), tone(0.3));
        sound->play();
        QTRY_VERIFY_WITH_TIMEOUT(!sound->isPlaying(), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(logs.contains(QStringLiteral("Cues are silent:")), waitMs);
        output.close();
        qputenv("PULSE_SERVER", server);
    }

    void soundsTheServerCannotPlayDoNotLoad_data() {
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("samples");
        QTest::newRow("no samples") << rate << 1 << QByteArray();
        QTest::newRow("part of a frame") << rate << 2 << QByteArray(6, '\0');
        QTest::newRow("no channels") << rate << 0 << QByteArray(4, '\0');
        QTest::newRow("too many channels") << rate << 200 << QByteArray(400, '\0');
        QTest::newRow("no rate") << 0 << 1 << QByteArray(4, '\0');
    }

    void soundsTheServerCannotPlayDoNotLoad() {
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(QByteArray, samples);
        PulseCueOutput output;
        QVERIFY(!output.load(QStringLiteral("odd"), {sampleRate, channels, samples}));
    }
};

QTEST_GUILESS_MAIN(DesktopCueOutput)
#include "desktop_cue_output.moc"
