#include "core/notification_hub.h"
#include "core/settings_store.h"
#include "feedback/bundled_resources.h"
#include "feedback/sound_effect_player.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
        const auto load = bundledCueSoundLoader();
        for (SoundEffectKind kind : allSoundEffectKinds) {
            for (const auto& name : {startResourceName(kind), stopResourceName(kind)}) {
                if (!name)
                    continue;
                QVERIFY2(load(*name) != nullptr, qPrintable(*name));
            }
        }
        QVERIFY(load(QStringLiteral("Z_missing_start")) == nullptr);
    }

    void aFileThatIsNoSoundDoesNotLoad() {
        QTemporaryDir folder;
        QFile text(folder.filePath(QStringLiteral("A_pure_start.wav")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is not a sound file at all");
        text.close();
        QVERIFY(cueSoundLoaderFromFolder(folder.path())(QStringLiteral("A_pure_start")) == nullptr);
    }

    void theTrayIconShipsWithTheProgram() {
        const QIcon icon = menuBarIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(22, 22).isNull());
    }
};

QTEST_MAIN(TestSoundEffectPlayer)
#include "tst_sound_effect_player.moc"
