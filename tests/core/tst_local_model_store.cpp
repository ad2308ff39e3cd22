#include "core/local_model_store.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;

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
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not a database")
            << QByteArray("this is not SQLite, just text\n").repeated(40);
        QTest::newRow("directory in the way") << QByteArray();
    }
    void unopenableFileFallsBackToMemoryWithOneFaultLine() {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalStore.sqlite"));
        if (contents.isEmpty()) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        testing::LogCapture capture;
        auto store = LocalModelStore::open(path, false);
        QVERIFY(store->isInMemory());
        const auto faults = capture.entries(QStringLiteral("LocalStore"));
        QCOMPARE(faults.size(), 1);
        QCOMPARE(faults.first().type, QtCriticalMsg);
        QVERIFY(faults.first().message.startsWith(
            QStringLiteral("Couldn't open the local store, falling back to memory: ")));
        store->database().execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), contents);
        }
    }
};

QTEST_GUILESS_MAIN(TestLocalModelStore)
#include "tst_local_model_store.moc"
