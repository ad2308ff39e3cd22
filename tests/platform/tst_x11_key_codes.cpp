#include "platform/linux/x11_key_codes.h"

#include <QTest>

using namespace tavrel;

class TestX11KeyCodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void positionsMapToEvdevKeyCodes_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("x11"); // -1: no key
        QTest::newRow("Space") << 49 << 65;
        QTest::newRow("A") << 0 << 38;
        QTest::newRow("Q") << 12 << 24;
        QTest::newRow("Escape") << 53 << 9;
        QTest::newRow("Return") << 36 << 36;
        QTest::newRow("Delete is backspace") << 51 << 22;
        QTest::newRow("Forward Delete") << 117 << 119;
        QTest::newRow("F1") << 122 << 67;
        QTest::newRow("F12") << 111 << 96;
        QTest::newRow("Left") << 123 << 113;
        QTest::newRow("section") << 10 << 94;
        QTest::newRow("unused position") << 52 << -1;
        QTest::newRow("no key") << 65535 << -1;
    }
    void positionsMapToEvdevKeyCodes() {
        QFETCH(int, stored);
        QFETCH(int, x11);
        const auto code = x11KeyCode(quint16(stored));
        QCOMPARE(code ? int(*code) : -1, x11);
        if (code)
            QCOMPARE(virtualKeyCode(*code), quint16(stored));
    }

    void everyMappedKeyMapsBack() {
        for (int stored = 0; stored < 128; ++stored) {
            if (const auto code = x11KeyCode(quint16(stored)))
                QCOMPARE(int(*virtualKeyCode(*code)), stored);
        }
    }
};

QTEST_GUILESS_MAIN(TestX11KeyCodes)
#include "tst_x11_key_codes.moc"
