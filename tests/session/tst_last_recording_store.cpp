#include "session/last_recording_store.h"
#include "session_fakes.h"
#include "support/platform/manual_clock.h"

#include <QTest>

using namespace tavrel;
using namespace std::chrono_literals;
using testing::settle;

class TestLastRecordingStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsAudioFor900Seconds() {
        ManualClock clock;
        LastRecordingStore store(clock);
        QCOMPARE(store.audio(), std::nullopt);
        store.store("first");
        settle();
        clock.advance(899s);
        settle();
        QCOMPARE(store.audio(), QByteArray("first"));
        clock.advance(1s);
        settle();
        QCOMPARE(clock.pendingSleepers(), 0);
        QCOMPARE(store.audio(), std::nullopt);
    }

    void aNewStoreReplacesAndRestartsTheExpiry() {
        ManualClock clock;
        LastRecordingStore store(clock);
        store.store("first");
        settle();
        clock.advance(600s);
        store.store("second");
        settle();
        clock.advance(600s);
        settle();
        QCOMPARE(store.audio(), QByteArray("second"));
        QCOMPARE(clock.pendingSleepers(), 1);
        clock.advance(300s);
        settle();
        QCOMPARE(store.audio(), std::nullopt);
    }

    void emptyAudioNeitherReplacesNorRestarts() {
        ManualClock clock;
        LastRecordingStore store(clock);
        store.store("first");
        settle();
        clock.advance(600s);
        store.store(QByteArray());
        settle();
        QCOMPARE(store.audio(), QByteArray("first"));
        clock.advance(300s);
        settle();
        QCOMPARE(store.audio(), std::nullopt);
    }

    void expiryCountsTimeSpentSuspended() {
        ManualClock clock;
        LastRecordingStore store(clock);
        store.store("first");
        settle();
        clock.advance(100s);
        clock.advanceBootOnly(799s);
        QCOMPARE(store.audio(), QByteArray("first"));
        clock.advanceBootOnly(1s);
        QCOMPARE(store.audio(), std::nullopt);
    }

    void destroyingTheStoreStopsItsExpiry() {
        ManualClock clock;
        {
            LastRecordingStore store(clock);
            store.store("first");
            settle();
            QCOMPARE(clock.pendingSleepers(), 1);
        }
        settle();
        QCOMPARE(clock.pendingSleepers(), 0);
        clock.advance(900s);
        settle();
    }
};

QTEST_GUILESS_MAIN(TestLastRecordingStore)
#include "tst_last_recording_store.moc"
