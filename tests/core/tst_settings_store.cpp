#include "core/settings_store.h"
#include "support/file_modes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

using namespace tavrel;
using testing::modeOf;

class TestSettingsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textAndDataStayApart() {
        auto store = SettingsStore::inMemory();
        store->setValue(QStringLiteral("text"), QStringLiteral("[1,2]"));
        store->setData(QStringLiteral("data"), QByteArray("[1,2]"));
        QVERIFY(!store->data(QStringLiteral("text")));
        QVERIFY(!store->string(QStringLiteral("data")));
        QCOMPARE(store->data(QStringLiteral("data")), QByteArray("[1,2]"));
        QCOMPARE(store->string(QStringLiteral("text")), QStringLiteral("[1,2]"));
    }

    void typedReadsUseStoredThenRegisteredThenStatedDefault() {
        auto store = SettingsStore::inMemory();
        const QString key = QStringLiteral("experimental.smartPasteFormatting");
        QCOMPARE(store->boolValue(key, false), false);
        store->registerDefaults({{key, true}});
        QCOMPARE(store->boolValue(key, false), true);
        QVERIFY(!store->contains(key));
        store->setValue(key, false);
        QCOMPARE(store->boolValue(key, true), false);
    }

    void changeSignalFiresOncePerRealChange() {
        auto store = SettingsStore::inMemory();
        QSignalSpy spy(store.get(), &SettingsStore::valueChanged);
        const QString key = QStringLiteral("sound.effectKind");
        store->setValue(key, QStringLiteral("bell"));
        store->setValue(key, QStringLiteral("bell"));
        QCOMPARE(spy.count(), 1);
        store->setData(key, QByteArray("bell"));
        QCOMPARE(spy.count(), 2);
        store->remove(key);
        store->remove(key);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toString(), key);
    }

    void changeFromAnotherThreadIsSignalledOnMain() {
        auto store = SettingsStore::inMemory();
        QThread* signalThread = nullptr;
        connect(
            store.get(), &SettingsStore::valueChanged, this,
            [&](const QString&) { signalThread = QThread::currentThread(); }, Qt::DirectConnection);
        std::thread writer([&] { store->setValue(QStringLiteral("k"), 1); });
        writer.join();
        QTRY_VERIFY(signalThread != nullptr);
        QCOMPARE(signalThread, QThread::currentThread());
    }

    void fileKeepsKindsAcrossReopenButNotRegisteredDefaults() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tavrel.conf"));
        {
            auto store = SettingsStore::atPath(path);
            store->registerDefaults({{QStringLiteral("registered"), true}});
            store->setValue(QStringLiteral("showMenuBarExtra"), false);
            store->setValue(QStringLiteral("text"), QStringLiteral("@not data"));
            store->setData(QStringLiteral("savedWords"), QByteArray(R"(["a"])"));
        }
        auto reopened = SettingsStore::atPath(path);
        QCOMPARE(reopened->boolValue(QStringLiteral("showMenuBarExtra"), true), false);
        QCOMPARE(reopened->string(QStringLiteral("text")), QStringLiteral("@not data"));
        QVERIFY(!reopened->data(QStringLiteral("text")));
        QCOMPARE(reopened->data(QStringLiteral("savedWords")), QByteArray(R"(["a"])"));
        QVERIFY(!reopened->contains(QStringLiteral("registered")));
    }

    // The file holds the user's snippets and words: only its owner may read it, from the first
    // write on, also when an earlier version left the folder and the file open to everyone.
    void fileAndFolderAreTheOwnersOnly_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("fresh home") << false;
        QTest::newRow("open folder and file") << true;
    }
    void fileAndFolderAreTheOwnersOnly() {
        QFETCH(bool, existing);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("config/tavrel"));
        const QString path = folder + QStringLiteral("/Tavrel.ini");
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nshowMenuBarExtra=false\n");
            file.close();
            QVERIFY(testing::openToEveryone(folder, path));
        }
        {
            auto store = SettingsStore::atPath(path);
            store->setData(QStringLiteral("savedSnippets"), QByteArray(R"([{"key":"a"}])"));
            QCOMPARE(modeOf(folder), 0700);
            QCOMPARE(modeOf(path), 0600);
        }
        // Writing the file anew keeps it the owner's.
        QCOMPARE(modeOf(path), 0600);
        auto reopened = SettingsStore::atPath(path);
        QCOMPARE(reopened->data(QStringLiteral("savedSnippets")), QByteArray(R"([{"key":"a"}])"));
        QCOMPARE(reopened->boolValue(QStringLiteral("showMenuBarExtra"), true), !existing);
    }

    void removeAllClearsEveryStoredKey() {
        auto store = SettingsStore::inMemory();
        store->registerDefaults({{QStringLiteral("d"), 1}});
        store->setValue(QStringLiteral("a"), 1);
        store->setData(QStringLiteral("b"), "x");
        store->removeAll();
        QVERIFY(store->keys().isEmpty());
        QCOMPARE(store->intValue(QStringLiteral("d"), 0), 1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
