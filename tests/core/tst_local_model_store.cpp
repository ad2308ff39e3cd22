#include "core/local_model_store.h"
#include "support/file_modes.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace tavrel;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A store of many pages, one of which in the middle is overwritten with noise: SQLite opens it
// and fails only when it reads that page.
void writeStoreWithADamagedPage(const QString& path) {
    {
        auto store = LocalModelStore::open(path, false);
        store->database().execute(QStringLiteral("CREATE TABLE t (v TEXT)"));
        store->database().execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < 400; ++i)
            store->database().execute(QStringLiteral("INSERT INTO t VALUES (?)"),
                                      {QString(100, QChar(u'a' + i % 26))});
        store->database().execute(QStringLiteral("COMMIT"));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() > 8 * 4096);
    file.seek(6 * 4096);
    file.write(QByteArray(4096, '\xA5'));
}

} // namespace

class TestLocalModelStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sharedStoreIsInMemoryUnderTests() {
        QVERIFY(LocalModelStore::shared().isInMemory());
        QCOMPARE(&LocalModelStore::shared(), &LocalModelStore::shared());
        QVERIFY(!QFile::exists(LocalModelStore::defaultPath()));
    }

    void persistentStoreKeepsRowsAndSchemaVersion() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nested/LocalStore.sqlite"));
        {
            auto store = LocalModelStore::open(path, false);
            QVERIFY(!store->isInMemory());
            store->database().execute(QStringLiteral("CREATE TABLE t (v TEXT)"));
            store->database().execute(QStringLiteral("INSERT INTO t VALUES (?)"),
                                      {QStringLiteral("x'); DROP TABLE t; --")});
        }
        auto reopened = LocalModelStore::open(path, false);
        const auto rows = reopened->database().query(QStringLiteral("SELECT v FROM t"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().first().toString(), QStringLiteral("x'); DROP TABLE t; --"));
        const auto version = reopened->database().query(
            QStringLiteral("SELECT value FROM StoreMetadata WHERE key = 'schemaVersion'"));
        QCOMPARE(version.first().first().toString(), QStringLiteral("1.0.0"));
    }

    void unopenableFileFallsBackToMemoryWithOneFaultLine_data() {
        QTest::addColumn<bool>("directoryInTheWay");
        QTest::newRow("directory in the way") << true;
        QTest::newRow("newer schema version") << false;
    }
    void unopenableFileFallsBackToMemoryWithOneFaultLine() {
        QFETCH(bool, directoryInTheWay);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalStore.sqlite"));
        if (directoryInTheWay) {
            QVERIFY(QDir().mkpath(path));
        } else {
            LocalModelStore::open(path, false)
                ->database()
                .execute(QStringLiteral(
                    "UPDATE StoreMetadata SET value = '9.0.0' WHERE key = 'schemaVersion'"));
        }
        const QByteArray before = contents(path);
        testing::LogCapture capture;
        auto store = LocalModelStore::open(path, false);
        QVERIFY(store->isInMemory());
        const auto faults = capture.entries(QStringLiteral("LocalStore"));
        QCOMPARE(faults.size(), 1);
        QCOMPARE(faults.first().type, QtCriticalMsg);
        QVERIFY(faults.first().message.startsWith(
            QStringLiteral("Couldn't open the local store, falling back to memory: ")));
        store->database().execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
        QCOMPARE(contents(path), before);
    }

    // A damaged store is kept for inspection under a dated name, and a fresh one takes its
    // place, so saving works again instead of failing on every paste.
    void corruptStoreIsMovedAsideAndReplaced_data() {
        QTest::addColumn<bool>("damagedPage");
        QTest::newRow("one damaged page") << true;
        QTest::newRow("not a database") << false;
    }
    void corruptStoreIsMovedAsideAndReplaced() {
        QFETCH(bool, damagedPage);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalStore.sqlite"));
        if (damagedPage)
            writeStoreWithADamagedPage(path);
        else
            writeFile(path, QByteArray("this is not SQLite, just text\n").repeated(40));
        const QByteArray damaged = contents(path);

        testing::LogCapture capture;
        auto store = LocalModelStore::open(path, false);

        QVERIFY(!store->isInMemory());
        const auto lines = capture.entries(QStringLiteral("LocalStore"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().type, QtCriticalMsg);
        const QStringList aside =
            QDir(dir.path())
                .entryList({QStringLiteral("LocalStore.corrupt-*.sqlite")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(
            QRegularExpression(
                QStringLiteral(R"(^LocalStore\.corrupt-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.sqlite$)"))
                .match(aside.first())
                .hasMatch());
        QVERIFY(lines.first().message.contains(aside.first()));
        QCOMPARE(contents(dir.filePath(aside.first())), damaged);
        QVERIFY(store->database()
                    .query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 't'"))
                    .isEmpty());
        store->database().execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
        store->database().execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        store.reset();
        QVERIFY(!LocalModelStore::open(path, false)->isInMemory());
        QCOMPARE(capture.entries(QStringLiteral("LocalStore")).size(), 1);
    }

    // The store names the applications and sites the user pasted into.
    void storeAndItsFolderAreUserOnly_data() {
        QTest::addColumn<bool>("existed");
        QTest::newRow("created") << false;
        QTest::newRow("existing, readable by all") << true;
    }
    void storeAndItsFolderAreUserOnly() {
        QFETCH(bool, existed);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("fr.tavrel.vivazid"));
        const QString path = folder + QStringLiteral("/LocalStore.sqlite");
        if (existed) {
            LocalModelStore::open(path, false);
            QVERIFY(testing::openToEveryone(folder, path));
        }
        const mode_t previous = ::umask(022);
        auto store = LocalModelStore::open(path, false);
        ::umask(previous);
        QCOMPARE(testing::modeOf(folder), 0700);
        QCOMPARE(testing::modeOf(path), 0600);
    }
};

QTEST_GUILESS_MAIN(TestLocalModelStore)
#include "tst_local_model_store.moc"
