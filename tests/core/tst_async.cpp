#include "core/async/async_slot.h"
#include "core/async/chunk_stream.h"
#include "core/async/task.h"
#include "core/system_clock.h"
#include "support/await.h"
#include "support/platform/manual_clock.h"

#include <QCoroTask>
#include <QTest>
#include <QThread>
#include <thread>

using namespace tavrel;
using namespace std::chrono_literals;

class TestAsync : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spawnedTaskStartsOnNextLoopTurn() {
        bool started = false;
        auto handle = spawnMain([&started](std::stop_token) -> QCoro::Task<int> {
            started = true;
            co_return 42;
        });
        QVERIFY(!started);
        QCOMPARE(testing::await(handle.result()), 42);
        QVERIFY(started);
        QVERIFY(handle.isFinished());
    }

    void taskExceptionReachesAwaiter() {
        auto handle = spawnMain([](std::stop_token) -> QCoro::Task<void> {
            throw NetworkError(NetworkErrorCode::timedOut, QStringLiteral("late"));
            co_return;
        });
        try {
            testing::await(handle.result());
            QFAIL("expected the task's error");
        } catch (const NetworkError& error) {
            QCOMPARE(error.code(), NetworkErrorCode::timedOut);
        }
    }

    void cancellingASleepingTaskEndsIt() {
        ManualClock clock;
        bool reachedEnd = false;
        auto handle = spawnMain([&](std::stop_token token) -> QCoro::Task<void> {
            co_await clock.sleep(1h, token);
            reachedEnd = true;
        });
        QTRY_COMPARE(clock.pendingSleepers(), 1);
        handle.cancel();
        QVERIFY(handle.isCancelled());
        QVERIFY_THROWS_EXCEPTION(CancellationError, testing::await(handle.result()));
        QVERIFY(!reachedEnd);
        QCOMPARE(clock.pendingSleepers(), 0);
    }

    // The value arrives, then the waiter is cancelled before its resumption runs: it must stop
    // there, since whoever cancelled it may already have destroyed what it would use next.
    void aWaiterCancelledAfterTheResultCameDoesNotGoOn() {
        auto slot = AsyncSlot<int>::create();
        bool wentOn = false;
        auto handle = spawnMain([&](std::stop_token token) -> QCoro::Task<void> {
            co_await slot->wait(token);
            wentOn = true;
        });
        QCoreApplication::processEvents();
        slot->complete(7);
        handle.cancel();
        QVERIFY_THROWS_EXCEPTION(CancellationError, testing::await(handle.result()));
        QVERIFY(!wentOn);
    }

    void cancellingSystemSleepDoesNotWaitForTimer() {
        auto handle = spawnMain([](std::stop_token token) -> QCoro::Task<void> {
            co_await Clock::system().sleep(1h, token);
        });
        QTimer::singleShot(0, [handle] { handle.cancel(); });
        QVERIFY_THROWS_EXCEPTION(CancellationError, testing::await(handle.result()));
    }

    void manualClockWakesSleepersInDeadlineOrder() {
        ManualClock clock;
        QList<int> order;
        auto sleeper = [&](int id, Clock::Duration d) {
            return spawnMain([&, id, d](std::stop_token token) -> QCoro::Task<void> {
                co_await clock.sleep(d, token);
                order << id;
            });
        };
        auto a = sleeper(3, 3s);
        auto b = sleeper(1, 1s);
        auto c = sleeper(2, 2s);
        QTRY_COMPARE(clock.pendingSleepers(), 3);
        clock.advance(2500ms);
        QTRY_COMPARE(order, (QList<int>{1, 2}));
        QCOMPARE(clock.pendingSleepers(), 1);
        clock.advance(1s);
        testing::await(a.result());
        QCOMPARE(order, (QList<int>{1, 2, 3}));
    }

    void bootClockCountsThroughSuspend() {
        ManualClock clock;
        clock.advanceBootOnly(10min);
        QCOMPARE(clock.now(), Clock::Instant{});
        QCOMPARE(clock.bootNow(), Clock::Instant{10min});
    }

    void chunkStreamKeepsOrderAcrossThreadsAndResumesOnMain() {
        auto [writer, reader] = makeChunkStream();
        std::thread producer([writer] {
            for (int i = 0; i < 500; ++i) {
                writer.yield(QByteArray::number(i));
                if (i % 50 == 0)
                    std::this_thread::sleep_for(1ms);
            }
            writer.finish();
        });
        auto consume = [](ChunkReader r) -> QCoro::Task<QList<int>> {
            QList<int> seen;
            while (auto chunk = co_await r.next()) {
                if (QThread::currentThread() != QCoreApplication::instance()->thread())
                    throw std::runtime_error("resumed off the main thread");
                seen << chunk->toInt();
            }
            co_return seen;
        };
        const QList<int> seen = testing::await(consume(std::move(reader)));
        producer.join();
        QCOMPARE(seen.size(), 500);
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(seen.at(i), i);
    }

    void chunkStreamDeliversErrorAfterBufferedChunks() {
        auto [writer, reader] = makeChunkStream();
        writer.yield("a");
        writer.fail(std::make_exception_ptr(Error(QStringLiteral("device lost"))));
        writer.yield("ignored");
        auto consume = [](ChunkReader r) -> QCoro::Task<QString> {
            QString seen;
            try {
                while (auto chunk = co_await r.next())
                    seen += QString::fromLatin1(*chunk);
            } catch (const Error& error) {
                seen += QStringLiteral("|") + error.localizedDescription();
            }
            co_return seen;
        };
        QCOMPARE(testing::await(consume(std::move(reader))), QStringLiteral("a|device lost"));
    }

    void droppingTheReaderReportsTermination() {
        auto [writer, reader] = makeChunkStream();
        int terminations = 0;
        writer.onTermination([&] { ++terminations; });
        { ChunkReader gone = std::move(reader); }
        QCOMPARE(terminations, 1);
        QVERIFY(writer.isTerminated());
        writer.finish();
        QCOMPARE(terminations, 1);
    }

    void cancelledNextEndsTheStream() {
        auto [writer, reader] = makeChunkStream();
        int terminations = 0;
        writer.onTermination([&] { ++terminations; });
        auto handle =
            spawnMain([r = std::make_shared<ChunkReader>(std::move(reader))](
                          std::stop_token token) -> QCoro::Task<void> { co_await r->next(token); });
        QTimer::singleShot(0, [handle] { handle.cancel(); });
        QVERIFY_THROWS_EXCEPTION(CancellationError, testing::await(handle.result()));
        QCOMPARE(terminations, 1);
    }

    void singleChunkStreamYieldsOnceThenEnds() {
        auto consume = [](ChunkReader r) -> QCoro::Task<QList<QByteArray>> {
            QList<QByteArray> seen;
            while (auto chunk = co_await r.next())
                seen << *chunk;
            co_return seen;
        };
        QCOMPARE(testing::await(consume(singleChunkStream("pcm"))), QList<QByteArray>{"pcm"});
    }
};

QTEST_GUILESS_MAIN(TestAsync)
#include "tst_async.moc"
