#include "app/single_instance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondInstanceHandsOverItsUrlsInOrder() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(path);
        QVERIFY(first.listen());
        QVERIFY(!SingleInstance(path).listen());
        QSignalSpy spy(&first, &SingleInstance::urlsReceived);
        const QList<QUrl> urls{QUrl(QStringLiteral("tavrel://main")),
                               QUrl(QStringLiteral("otherapp://main")),
                               QUrl(QStringLiteral("TAVREL://auth/callback?token=abc"))};
        QVERIFY(SingleInstance(path).handOver(urls));
        QTRY_COMPARE(spy.count(), 1);
        const auto received = spy.first().first().value<QList<QUrl>>();
        QCOMPARE(received, (QList<QUrl>{urls.at(0), urls.at(2)}));
    }

    void startWithoutUrlsAsksForReopen() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(path);
        QVERIFY(first.listen());
        QSignalSpy spy(&first, &SingleInstance::reopenRequested);
        QVERIFY(SingleInstance(path).handOver({}));
        QTRY_COMPARE(spy.count(), 1);
    }

    void socketIsUserOnlyAndStaleOneIsReplaced() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        QVERIFY(!SingleInstance(path).handOver({}));
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstance next(path);
        QVERIFY(next.listen());
        const auto permissions = QFileInfo(path).permissions();
        QVERIFY(!(permissions &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)));
    }

    void oversizedMessageIsDropped() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(path);
        QVERIFY(first.listen());
        QSignalSpy spy(&first, &SingleInstance::urlsReceived);
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(1000));
        socket.write("open tavrel://main/" + QByteArray(SingleInstance::maximumLineLength, 'a') +
                     "\nopen tavrel://main\n");
        socket.waitForBytesWritten(1000);
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
