#include "platform/linux/xtest_synthetic_keyboard.h"

#include <QTest>

using namespace tavrel;

// Without an X server no key can be sent, so none can reach the grab of a shortcut either: the
// wait for the shortcut's keys does not claim one is down, and each sender says it sent nothing.
class TestXTestKeyboardUnavailable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qunsetenv("DISPLAY"); }

    void noShortcutKeyIsHeldAndNoKeySent() {
        QList<std::chrono::microseconds> pauses;
        const quint16 space = 49;
        XTestSyntheticKeyboard keyboard(
            {}, [&pauses](std::chrono::microseconds pause) { pauses << pause; },
            [] { return QList<quint16>{space}; });
        QVERIFY(!keyboard.isAvailable());
        QVERIFY(keyboard.waitForShortcutRelease());
        QVERIFY(pauses.isEmpty());
        QCOMPARE(keyboard.postPasteChord(PasteChord::controlV), KeySendResult::failed);
        QCOMPARE(keyboard.postText(QStringLiteral("a")), KeySendResult::failed);
        QCOMPARE(keyboard.postLineBreak(), KeySendResult::failed);
    }
};

QTEST_GUILESS_MAIN(TestXTestKeyboardUnavailable)
#include "tst_xtest_keyboard_unavailable.moc"
