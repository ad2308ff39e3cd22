#include "insertion/cursor_context_method.h"
#include "insertion/cursor_reading.h"

#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

class TestCursorContextMethod : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesAndSummaries_data() {
        QTest::addColumn<QString>("rawValue");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("summary");
        QTest::newRow("0") << u"nativeValue"_s << u"AXValue + AXSelectedTextRange"_s
                           << u"Full AXValue split at the selection start."_s;
        QTest::newRow("1") << u"childrenTreeWalk"_s << u"Children tree walk"_s
                           << u"Rebuilds lines from AXStaticText children, correcting Chromium's "
                              u"offsets. Slow on big documents."_s;
        QTest::newRow("2") << u"textMarkerParagraphs"_s << u"TextMarker paragraphs"_s
                           << u"Reads the cursor's paragraph (and earlier ones while blank) via "
                              u"text markers. Fast at any size."_s;
        QTest::newRow("3") << u"textMarkerSelection"_s << u"TextMarker selection"_s
                           << u"AXStringForTextMarkerRange(AXStartTextMarker..cursor). Can span "
                              u"the whole page."_s;
        QTest::newRow("4") << u"cfRangeLines"_s << u"CFRange line by line"_s
                           << u"AXLineForIndex + AXRangeForLine + AXStringForRange. Lines joined "
                              u"without \\n."_s;
        QTest::newRow("5") << u"textMarkerLineByIndex"_s << u"TextMarker line by index"_s
                           << u"AXLineForTextMarker + AXTextMarkerRangeForLine. Lines joined "
                              u"without \\n."_s;
        QTest::newRow("6") << u"textMarkerLineWalk"_s << u"TextMarker line walk"_s
                           << u"AXPreviousLineStartTextMarkerForTextMarker walk. Lines joined "
                              u"without \\n."_s;
        QTest::newRow("7") << u"emptyField"_s << u"Empty field"_s
                           << u"Treats the field as empty (placeholder text exposed as value)."_s;
    }
    void namesAndSummaries() {
        QFETCH(QString, rawValue);
        QFETCH(QString, displayName);
        QFETCH(QString, summary);
        const int index = QString::fromLatin1(QTest::currentDataTag()).toInt();
        const auto& cases = CursorContextMethod::allCases();
        QCOMPARE(cases.size(), 8);
        const CursorContextMethod method = cases.at(index);
        QCOMPARE(int(method.value()), index);
        QCOMPARE(method.rawValue(), rawValue);
        QCOMPARE(method.displayName(), displayName);
        QCOMPARE(method.summary(), summary);
        QCOMPARE(CursorContextMethod::fromRawValue(rawValue), method);
    }

    void summariesHoldABackslashAndN() {
        const QString summary = CursorContextMethod(CursorContextMethod::cfRangeLines).summary();
        QVERIFY(summary.endsWith(u"without \\n."_s));
        QVERIFY(!summary.contains(QLatin1Char('\n')));
    }

    void otherTextsDoNotDecode_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("capitalised") << u"NativeValue"_s;
        QTest::newRow("lower-case") << u"emptyfield"_s;
        QTest::newRow("display name") << u"Empty field"_s;
        QTest::newRow("padded") << u" nativeValue"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("log text for no method") << u"none (paste unchanged)"_s;
    }
    void otherTextsDoNotDecode() {
        QFETCH(QString, text);
        QVERIFY(!CursorContextMethod::fromRawValue(text));
    }

    void readingLimitIs500() { QCOMPARE(CursorContextMethod::readingLimit, 500); }

    void splitsAtCursor_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString hello = u"Hello world"_s;
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
        QTest::newRow("middle") << hello << 5 << u"Hello"_s << u" world"_s;
        QTest::newRow("start") << hello << 0 << QString() << hello;
        QTest::newRow("end") << hello << 11 << hello << QString();
        QTest::newRow("beyond the end") << hello << 40 << hello << QString();
        QTest::newRow("negative") << hello << -3 << QString() << hello;
        QTest::newRow("empty text") << QString() << 2 << QString() << QString();
        QTest::newRow("after a surrogate pair")
            << u"\U0001F600a"_s << 2 << u"\U0001F600"_s << u"a"_s;
        QTest::newRow("inside a surrogate pair")
            << u"x\U0001F600a"_s << 2 << u"x"_s << u"\U0001F600a"_s;
        QTest::newRow("inside a combined letter") << u"ce\u0301t"_s << 2 << u"c"_s << u"e\u0301t"_s;
        QTest::newRow("after a combined letter") << u"ce\u0301t"_s << 3 << u"ce\u0301"_s << u"t"_s;
        QTest::newRow("inside joined emoji")
            << u"a"_s + family + u"b"_s << 4 << u"a"_s << family + u"b"_s;
        QTest::newRow("after joined emoji")
            << u"a"_s + family + u"b"_s << 9 << u"a"_s + family << u"b"_s;
        QTest::newRow("inside CRLF") << u"a\r\nb"_s << 2 << u"a"_s << u"\r\nb"_s;
        QTest::newRow("after CRLF") << u"a\r\nb"_s << 3 << u"a\r\n"_s << u"b"_s;
    }
    void splitsAtCursor() {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(CursorReading::splitAtCursor(text, offset), (CursorReading{before, after}));
    }
};

QTEST_GUILESS_MAIN(TestCursorContextMethod)
#include "tst_cursor_context_method.moc"
