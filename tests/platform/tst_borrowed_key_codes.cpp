#include "platform/linux/borrowed_key_codes.h"

#include <QTest>

using namespace tavrel;

namespace {

constexpr quint32 emDash = 0x1002014;
constexpr quint32 grinning = 0x101f600;
constexpr quint32 sharpS = 0xdf;
constexpr quint32 cyrillicYa = 0x6d1;

} // namespace

class TestBorrowedKeyCodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCharacterKeepsItsCode() {
        BorrowedKeyCodes borrowed;
        const auto first = borrowed.lend(emDash, {255, 254});
        QVERIFY(first);
        QCOMPARE(first->keyCode, quint8(255));
        QVERIFY(first->isNew);
        const auto again = borrowed.lend(emDash, {253});
        QVERIFY(again);
        QCOMPARE(again->keyCode, quint8(255));
        QVERIFY(!again->isNew);
        QVERIFY(!again->needsSettle);
    }

    void aLentCodeIsNotLentTwiceFromTheFreeList() {
        BorrowedKeyCodes borrowed;
        QVERIFY(borrowed.lend(emDash, {255, 254}));
        // The caller's free list may still name the lent code (a map read before the loan).
        const auto other = borrowed.lend(grinning, {255, 254});
        QVERIFY(other);
        QCOMPARE(other->keyCode, quint8(254));
        QVERIFY(other->isNew);
    }

    // Out of free codes, the least recently used one carries the next character, but only once
    // the keys typed on it have had their settle.
    void recyclesTheLeastRecentlyUsedCodeAfterASettle() {
        BorrowedKeyCodes borrowed;
        QVERIFY(borrowed.lend(emDash, {255, 254}));
        QVERIFY(borrowed.lend(grinning, {255, 254}));
        QVERIFY(borrowed.lend(emDash, {}));
        const auto waiting = borrowed.lend(sharpS, {});
        QVERIFY(waiting);
        QVERIFY(waiting->needsSettle);
        QCOMPARE(waiting->keyCode, quint8(254));
        borrowed.settled();
        const auto recycled = borrowed.lend(sharpS, {});
        QVERIFY(recycled);
        QVERIFY(!recycled->needsSettle);
        QVERIFY(recycled->isNew);
        QCOMPARE(recycled->keyCode, quint8(254));
        // The character that lost its code gets one again, the other code, now idle.
        const auto back = borrowed.lend(grinning, {});
        QVERIFY(back);
        QVERIFY(!back->needsSettle);
        QVERIFY(back->isNew);
        QCOMPARE(back->keyCode, quint8(255));
    }

    void aCodeTypedOnAfterTheSettleWaitsForTheNextOne() {
        BorrowedKeyCodes borrowed;
        QVERIFY(borrowed.lend(emDash, {255}));
        borrowed.settled();
        QVERIFY(!borrowed.lend(sharpS, {})->needsSettle);
        const auto waiting = borrowed.lend(cyrillicYa, {});
        QVERIFY(waiting->needsSettle);
        QCOMPARE(waiting->keyCode, quint8(255));
    }

    void nothingIsLentWithoutAnyFreeCode() {
        BorrowedKeyCodes borrowed;
        QVERIFY(!borrowed.lend(emDash, {}));
        QVERIFY(borrowed.isEmpty());
    }

    void givingBackEmptiesEveryCodeOnce() {
        BorrowedKeyCodes borrowed;
        QVERIFY(borrowed.isEmpty());
        QVERIFY(borrowed.lend(emDash, {250, 251}));
        QVERIFY(borrowed.lend(grinning, {250, 251}));
        QVERIFY(!borrowed.isEmpty());
        QCOMPARE(borrowed.giveBackAll(), (QList<quint8>{250, 251}));
        QVERIFY(borrowed.isEmpty());
        QVERIFY(borrowed.giveBackAll().isEmpty());
        const auto fresh = borrowed.lend(grinning, {250});
        QVERIFY(fresh);
        QVERIFY(fresh->isNew);
    }
};

QTEST_GUILESS_MAIN(TestBorrowedKeyCodes)
#include "tst_borrowed_key_codes.moc"
