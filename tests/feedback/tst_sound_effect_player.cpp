#include "core/notification_hub.h"
#include "core/settings_store.h"
#include "feedback/bundled_resources.h"
#include "feedback/sound_effect_player.h"
#include "feedback/wave_sound.h"
#include "support/log_capture.h"
#include "support/platform/in_memory_cue_output.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace tavrel;

namespace {

// Records what the player does with each sound, in order.
struct CueJournal {
    QStringList events;
    QStringList loads;
    QSet<QString> missing;
    QSet<QString> playing;
};

class FakeCue final : public CueSound {
public:
    FakeCue(QString name, CueJournal& journal) : m_name(std::move(name)), m_journal(journal) {}

    bool isPlaying() const override { return m_journal.playing.contains(m_name); }
    void stop() override {
        m_journal.events << QStringLiteral("stop ") + m_name;
        m_journal.playing.remove(m_name);
    }
    void setVolume(float volume) override {
        m_journal.events << QStringLiteral("volume %1").arg(volume);
    }
    void play() override {
        m_journal.events << QStringLiteral("play ") + m_name;
        m_journal.playing.insert(m_name);
    }

private:
    QString m_name;
    CueJournal& m_journal;
};

CueSoundLoader fakeLoader(CueJournal& journal) {
    return [&journal](const QString& name) -> std::unique_ptr<CueSound> {
        journal.loads << name;
        if (journal.missing.contains(name))
            return nullptr;
        return std::make_unique<FakeCue>(name, journal);
    };
}

QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A RIFF chunk; declaredSize stands in its header when given.
QByteArray chunk(const char* id, const QByteArray& body, int declaredSize = -1) {
    const auto size = static_cast<quint32>(declaredSize < 0 ? body.size() : declaredSize);
    return QByteArray(id, 4) + littleEndian32(size) + body + QByteArray(body.size() & 1, '\0');
}

QByteArray formatChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 blockAlign = static_cast<quint16>(channels * bits / 8);
    return chunk("fmt ", littleEndian16(tag) + littleEndian16(channels) + littleEndian32(rate) +
                             littleEndian32(rate * blockAlign) + littleEndian16(blockAlign) +
                             littleEndian16(bits));
}

QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + littleEndian32(static_cast<quint32>(4 + chunks.size())) + "WAVE" + chunks;
}

QStringList playedNames(const CueJournal& journal) {
    QStringList names;
    for (const QString& event : journal.events)
        if (event.startsWith(QStringLiteral("play ")))
            names << event.mid(5);
    return names;
}

} // namespace

class TestSoundEffectPlayer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kindsRoundTripTheirRawValuesExactly() {
        for (SoundEffectKind kind : allSoundEffectKinds)
            QCOMPARE(soundEffectKindFromRawValue(rawValue(kind)), kind);
        QCOMPARE(soundEffectKindFromRawValue(QStringLiteral("Bell")), std::nullopt);
        QCOMPARE(soundEffectKindFromRawValue(QString()), std::nullopt);
        QCOMPARE(startResourceName(SoundEffectKind::none), std::nullopt);
        QCOMPARE(stopResourceName(SoundEffectKind::warm), QStringLiteral("D_warm_stop"));
    }

    void creatingThePlayerStoresDuetWhenNothingIsStored() {
        auto defaults = SettingsStore::inMemory();
        CueJournal journal;
        NotificationHub hub;
        SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
        QCOMPARE(defaults->string(QStringLiteral("sound.effectKind")), QStringLiteral("duet"));
        player.playStartCue();
        QCOMPARE(playedNames(journal), QStringList{QStringLiteral("B_duet_start")});
    }

    void creatingThePlayerKeepsAStoredKind() {
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(QStringLiteral("sound.effectKind"), QStringLiteral("Bell"));
        CueJournal journal;
        NotificationHub hub;
        SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
        QCOMPARE(defaults->string(QStringLiteral("sound.effectKind")), QStringLiteral("Bell"));
    }

    void cuesFollowTheStoredKind_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("played");
        const auto cues = [](const char* start, const char* stop) {
            return QStringList{QLatin1String(start), QLatin1String(stop)};
        };
        QTest::newRow("pure") << "pure" << cues("A_pure_start", "A_pure_stop");
        QTest::newRow("duet") << "duet" << cues("B_duet_start", "B_duet_stop");
        QTest::newRow("bell") << "bell" << cues("C_bell_start", "C_bell_stop");
        QTest::newRow("warm") << "warm" << cues("D_warm_start", "D_warm_stop");
        QTest::newRow("none plays nothing") << "none" << QStringList{};
        QTest::newRow("capitalised is no kind") << "Bell" << cues("B_duet_start", "B_duet_stop");
        QTest::newRow("unknown") << "loud" << cues("B_duet_start", "B_duet_stop");
    }

    void cuesFollowTheStoredKind() {
        QFETCH(QString, stored);
        QFETCH(QStringList, played);
        auto defaults = SettingsStore::inMemory();
        CueJournal journal;
        NotificationHub hub;
        SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
        defaults->setValue(QStringLiteral("sound.effectKind"), stored);
        testing::LogCapture logs;
        player.playStartCue();
        player.playStopCue();
        QCOMPARE(playedNames(journal), played);
        QVERIFY(logs.entries(QStringLiteral("SoundEffectPlayer")).isEmpty());
    }

    void theKindStoredAsDataPlaysDuet() {
        auto defaults = SettingsStore::inMemory();
        CueJournal journal;
        NotificationHub hub;
        SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
        defaults->setData(QStringLiteral("sound.effectKind"), QByteArray("bell"));
        player.playStopCue();
        QCOMPARE(playedNames(journal), QStringList{QStringLiteral("B_duet_stop")});
    }

    void replayingACueRestartsItAtTheCueVolume() {
        auto defaults = SettingsStore::inMemory();
        CueJournal journal;
        NotificationHub hub;
        SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
        player.play(QStringLiteral("A_pure_start"));
        player.play(QStringLiteral("A_pure_start"));
        const QStringList expected{
            QStringLiteral("volume 0.35"), QStringLiteral("play A_pure_start"),
            QStringLiteral("stop A_pure_start"), QStringLiteral("volume 0.35"),
            QStringLiteral("play A_pure_start")};
        QCOMPARE(journal.events, expected);
        QCOMPARE(journal.loads, QStringList{QStringLiteral("A_pure_start")});
    }

    void aMissingResourceIsLoggedOnEveryPlayAndNeverCached() {
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(QStringLiteral("sound.effectKind"), QStringLiteral("bell"));
        CueJournal journal;
        journal.missing.insert(QStringLiteral("C_bell_stop"));
        NotificationHub hub;
        SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
        testing::LogCapture logs;
        player.playStopCue();
        player.playStopCue();
        const auto lines = logs.entries(QStringLiteral("SoundEffectPlayer"));
        QCOMPARE(lines.size(), 2);
        for (const auto& line : lines) {
            QCOMPARE(line.message, QStringLiteral("Missing bundled sound resource: C_bell_stop"));
            QCOMPARE(line.type, QtWarningMsg);
        }
        QCOMPARE(journal.loads.size(), 2);
        QVERIFY(journal.events.isEmpty());
    }

    void theKindNotificationEmptiesTheCache() {
        auto defaults = SettingsStore::inMemory();
        CueJournal journal;
        NotificationHub hub;
        SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
        player.playStartCue();
        player.playStartCue();
        QCOMPARE(journal.loads.size(), 1);
        hub.post(soundEffectKindDidChangeNotification);
        player.playStartCue();
        QCOMPARE(journal.loads.size(), 2);
    }

    void aReleasedPlayerNoLongerObserves() {
        auto defaults = SettingsStore::inMemory();
        CueJournal journal;
        NotificationHub hub;
        {
            SoundEffectPlayer player(*defaults, fakeLoader(journal), hub);
            player.playStartCue();
        }
        hub.post(soundEffectKindDidChangeNotification);
        QCoreApplication::processEvents();
    }

    void selectingAKindStoresAndAnnouncesOnlyAChange() {
        auto defaults = SettingsStore::inMemory();
        NotificationHub hub;
        int posts = 0;
        auto token = hub.observe(soundEffectKindDidChangeNotification, [&posts](const auto& note) {
            QVERIFY(note.userInfo.isEmpty());
            ++posts;
        });
        SoundEffectDefaultsStore store{defaults.get()};
        store.select(SoundEffectKind::warm, hub);
        QCOMPARE(defaults->string(store.key), QStringLiteral("warm"));
        QCOMPARE(posts, 1);
        store.select(SoundEffectKind::warm, hub);
        QCOMPARE(posts, 1);
        store.select(SoundEffectKind::none, hub);
        QCOMPARE(defaults->string(store.key), QStringLiteral("none"));
        QCOMPARE(posts, 2);
    }

    void everyKindsCuesShipWithTheProgram() {
        InMemoryCueOutput output;
        const auto load = bundledCueSoundLoader(output);
        QStringList names;
        for (SoundEffectKind kind : allSoundEffectKinds) {
            for (const auto& name : {startResourceName(kind), stopResourceName(kind)}) {
                if (!name)
                    continue;
                QVERIFY2(load(*name) != nullptr, qPrintable(*name));
                names << *name;
            }
        }
        QVERIFY(load(QStringLiteral("Z_missing_start")) == nullptr);
        QCOMPARE(output.loaded.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const auto& loaded = output.loaded[i];
            QCOMPARE(loaded.name, names[i]);
            QCOMPARE(loaded.sound.sampleRate, 44100);
            QCOMPARE(loaded.sound.channels, 1);
            // Short cues: a tenth of a second to half a second.
            QVERIFY2(loaded.sound.samples.size() > 4410 * 2, qPrintable(names[i]));
            QVERIFY2(loaded.sound.samples.size() < 22050 * 2, qPrintable(names[i]));
        }
    }

    void aFileThatIsNoSoundDoesNotLoad() {
        QTemporaryDir folder;
        QFile text(folder.filePath(QStringLiteral("A_pure_start.wav")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a sound file at all");
        text.close();
        InMemoryCueOutput output;
        QVERIFY(cueSoundLoaderFromFolder(folder.path(), output)(QStringLiteral("A_pure_start")) ==
                nullptr);
        QVERIFY(output.loaded.isEmpty());
    }

    void waveFilesGiveTheirSamples_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("samples");
        const QByteArray fourFrames("\x01\x00\x02\x00\x03\x00\xfc\xff", 8);
        const QByteArray monoFormat = formatChunk(1, 1, 22050, 16);
        QTest::newRow("mono") << riff(monoFormat + chunk("data", fourFrames)) << 22050 << 1
                              << fourFrames;
        QTest::newRow("stereo, after an odd-sized chunk")
            << riff(chunk("LIST", "INFOx") + formatChunk(1, 2, 48000, 16) +
                    chunk("data", fourFrames))
            << 48000 << 2 << fourFrames;
        QTest::newRow("data cut short keeps its whole frames")
            << riff(formatChunk(1, 2, 48000, 16) + chunk("data", fourFrames, 400).left(8 + 6))
            << 48000 << 2 << fourFrames.left(4);
        const auto refused = [](const char* name, const QByteArray& file) {
            QTest::newRow(name) << file << 0 << 0 << QByteArray();
        };
        refused("8-bit", riff(formatChunk(1, 1, 22050, 8) + chunk("data", fourFrames)));
        refused("float", riff(formatChunk(3, 1, 22050, 32) + chunk("data", fourFrames)));
        refused("no format", riff(chunk("data", fourFrames)));
        refused("data before its format", riff(chunk("data", fourFrames) + monoFormat));
        refused("no data", riff(monoFormat));
        refused("empty data", riff(monoFormat + chunk("data", {})));
        refused("less than a frame", riff(formatChunk(1, 2, 48000, 16) + chunk("data", "ab")));
        refused("no channels", riff(formatChunk(1, 0, 22050, 16) + chunk("data", fourFrames)));
        refused("not RIFF", QByteArray("RIFX") + riff(monoFormat).mid(4));
    }

    void waveFilesGiveTheirSamples() {
        QFETCH(QByteArray, file);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(QByteArray, samples);
        const auto pcm = pcmFromWave(file);
        if (samples.isEmpty()) {
            QVERIFY(!pcm);
            return;
        }
        QVERIFY(pcm);
        QCOMPARE(pcm->sampleRate, rate);
        QCOMPARE(pcm->channels, channels);
        QCOMPARE(pcm->samples, samples);
    }

    void theTrayIconShipsWithTheProgram() {
        const QIcon icon = menuBarIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(22, 22).isNull());
    }
};

QTEST_MAIN(TestSoundEffectPlayer)
#include "tst_sound_effect_player.moc"
