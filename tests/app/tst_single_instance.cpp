#include "app/single_instance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <sys/resource.h>

using namespace tavrel;

namespace {

// Opens argv[2] connections to the socket argv[1], tells "holding", keeps them until its input
// ends. Each connection waits until the server has taken it (a full queue blocks the connect);
// connections the server closes or refuses count all the same: the flood goes on.
const char* const holdConnections = R"(
import resource, socket, sys
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
held = []
for _ in range(int(sys.argv[2])):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(sys.argv[1])
    except OSError:
        pass
    held.append(s)
print("holding", flush=True)
sys.stdin.read()
)";

// Runs fn on another thread, as a second start would from its own process, while this thread's
// loop goes on accepting: a connect made from the loop's own thread would wait on a queue that
// nobody empties.
template <typename Fn> bool fromAnotherThread(Fn fn) {
    auto result = std::async(std::launch::async, std::move(fn));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

} // namespace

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

    // Connections held open by another process of the user must neither use up the file
    // descriptors nor take the socket away: a later start still hands over.
    void floodOfHeldConnectionsLeavesTheSocketWorking() {
        // A desktop session's usual limit, so the flood would exhaust it.
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlimit previous = limit;
        limit.rlim_cur = std::min<rlim_t>(1024, limit.rlim_max);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        auto restore = qScopeGuard([previous] { ::setrlimit(RLIMIT_NOFILE, &previous); });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(path);
        QVERIFY(first.listen());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        QProcess flood;
        flood.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"), QString::fromLatin1(holdConnections), path,
                     QStringLiteral("2000")});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += flood.readAllStandardOutput()).contains("holding"),
                                 60000);

        QVERIFY(!fromAnotherThread([path] { return SingleInstance(path).listen(); }));
        QVERIFY(fromAnotherThread([path] { return SingleInstance(path).handOver({}); }));
        QTRY_COMPARE(reopened.count(), 1);
        flood.closeWriteChannel();
        QVERIFY(flood.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(fromAnotherThread([path] { return SingleInstance(path).handOver({}); }));
        QTRY_COMPARE(reopened.count(), 2);
    }

    void vanishedSocketIsCreatedAgain() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(path);
        QVERIFY(first.listen());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(QFileInfo::exists(path));
        QVERIFY(SingleInstance(path).handOver({}));
        QTRY_COMPARE(reopened.count(), 1);
    }

    void idleConnectionIsClosedAfterItsDeadline() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(path);
        QVERIFY(first.listen());
        QLocalSocket idle;
        idle.connectToServer(path);
        QVERIFY(idle.waitForConnected(1000));
        QTRY_COMPARE_WITH_TIMEOUT(idle.state(), QLocalSocket::UnconnectedState,
                                  int(SingleInstance::connectionDeadline.count()) * 3);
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
