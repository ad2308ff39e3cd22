#include "core/log.h"
#include "insertion/cursor_context_method.h"
#include "insertion/line_readers.h"
#include "insertion/value_readers.h"
#include "support/log_capture.h"
#include "support/platform/memory_accessibility_element.h"

#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

using Element = std::shared_ptr<MemoryAccessibilityElement>;
using LineReader = std::function<std::optional<QString>(const AccessibilityElement&, qsizetype)>;

Element textElement(const QString& text, qsizetype cursor) {
    return MemoryAccessibilityElement::createText(text, cursor);
}

Element staticText(const QString& value, std::optional<qsizetype> selection = std::nullopt) {
    auto leaf = MemoryAccessibilityElement::create(u"AXStaticText"_s);
    leaf->setAttribute(u"AXValue"_s, value);
    if (selection)
        leaf->setAttribute(u"AXSelectedTextRange"_s, TextRange{*selection, 0});
    return leaf;
}

Element group(const QList<Element>& children, std::optional<qsizetype> selection) {
    auto parent = MemoryAccessibilityElement::create(u"AXGroup"_s);
    for (const Element& child : children)
        parent->appendChild(child);
    if (selection)
        parent->setAttribute(u"AXSelectedTextRange"_s, TextRange{*selection, 0});
    return parent;
}

LineReader cfRangeLines() {
    return [](const AccessibilityElement& element, qsizetype limit) {
        const auto range = element.attributeValue(u"AXSelectedTextRange"_s).as<TextRange>();
        return readCFRangeLines(element, range->location, limit);
    };
}

} // namespace

Q_DECLARE_METATYPE(LineReader)

class TestAccessibilityReaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineReaders_data() {
        QTest::addColumn<LineReader>("reader");
        QTest::newRow("cfRangeLines") << cfRangeLines();
        QTest::newRow("textMarkerLineByIndex") << LineReader(&readTextMarkerLineByIndex);
        QTest::newRow("textMarkerLineWalk") << LineReader(&readTextMarkerLineWalk);
    }

    void lineReaders() {
        QFETCH(LineReader, reader);
        // Cursor at the start of its line: an empty cut, then the earlier lines, joined as is.
        auto atLineStart = textElement(u"abc\ndef\nghi"_s, 8);
        QCOMPARE(reader(atLineStart->handle(), 500), u"abc\ndef\n"_s);

        // Lines of 300 units: the cursor's line and one more reach the limit, and stay whole.
        const QString line = QString(300, u'x') + u'\n';
        auto longLines = textElement(line + line + line, 2 * 301 + 300);
        QCOMPARE(reader(longLines->handle(), 500), line + QString(300, u'x'));
    }

    void lineReadersStopAtTheLineCap_data() {
        QTest::addColumn<LineReader>("reader");
        QTest::addColumn<int>("earlierLines");
        QTest::newRow("cfRangeLines") << cfRangeLines() << 4095;
        QTest::newRow("textMarkerLineByIndex") << LineReader(&readTextMarkerLineByIndex) << 4095;
        QTest::newRow("textMarkerLineWalk") << LineReader(&readTextMarkerLineWalk) << 4096;
    }

    void lineReadersStopAtTheLineCap() {
        QFETCH(LineReader, reader);
        QFETCH(int, earlierLines);
        QString text;
        for (int i = 0; i < 5000; ++i)
            text += u"a\n"_s;
        text += u'z';
        auto element = textElement(text, text.size());
        const QString read = reader(element->handle(), 1'000'000).value();
        QVERIFY(read.endsWith(u"\nz"_s));
        QCOMPARE(read.count(u'a'), earlierLines);
    }

    void lineByIndexWithoutFirstMarkerWalksDownToLineZero() {
        auto element = textElement(u"abc\ndef\ngh"_s, 10);
        element->removeParameterizedAttribute(u"AXTextMarkerForIndex"_s);
        QCOMPARE(readTextMarkerLineByIndex(element->handle(), 500), u"abc\ndef\ngh"_s);
    }

    void cfRangeLinesNeedsTheCursorAndBothAttributes() {
        auto element = textElement(u"abc"_s, 3);
        QCOMPARE(readCFRangeLines(element->handle(), std::nullopt, 500), std::nullopt);
        element->removeParameterizedAttribute(u"AXRangeForLine"_s);
        QCOMPARE(readCFRangeLines(element->handle(), 3, 500), std::nullopt);
    }

    void lineWalkKeepsEarlierLinesWhenTheCursorLineFails() {
        auto element = textElement(u"abc\ndef\ngh"_s, 10);
        const TextMarker cursor{element->handle(), 10};
        // Only the offset is kept: the marker holds the element, which would then hold itself.
        element->setParameterizedAttribute(
            u"AXStringForTextMarkerRange"_s,
            [document = element->document(),
             cursorOffset = cursor.offset](const AccessibilityValue& value) {
                const auto range = value.as<TextMarkerRange>();
                if (!range || range->end.offset == cursorOffset)
                    return AccessibilityValue();
                return AccessibilityValue(document->string().mid(
                    range->start.offset, range->end.offset - range->start.offset));
            });
        QCOMPARE(readTextMarkerLineWalk(element->handle(), 500), u"abc\ndef\n"_s);
    }

    void paragraphs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text before the cursor")
            << u"Para one\nhello world"_s << 18 << u"hello wor"_s;
        QTest::newRow("empty paragraph after P") << u"Before\nP\n"_s << 9 << u"P\n"_s;
        QTest::newRow("blank lines back to text") << u"Top\n\n  \n"_s << 8 << u"Top\n\n  \n"_s;
        QTest::newRow("at most 50 steps")
            << u"X\n"_s + QString(60, u'\n') << 62 << QString(50, u'\n');
    }

    void paragraphs() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, expected);
        auto element = textElement(text, cursor);
        QCOMPARE(readTextMarkerParagraphs(element->handle(), 500), expected);
    }

    void paragraphsStopAtTheElementsEdge() {
        auto element = textElement(u"\n"_s, 1);
        auto other = textElement(u"Outside"_s, 0);
        element->setParameterizedAttribute(u"AXPreviousTextMarkerForTextMarker"_s,
                                           [outside = other->handle()](const AccessibilityValue&) {
                                               return AccessibilityValue(TextMarker{outside, 3});
                                           });
        QCOMPARE(readTextMarkerParagraphs(element->handle(), 500), QString());
    }

    void textMarkerSelectionReadsFromTheDocumentStart() {
        auto element = textElement(u"one\ntwo\nthree"_s, 10);
        QCOMPARE(readTextMarkerSelection(element->handle()), u"one\ntwo\nth"_s);
        element->removeAttribute(u"AXStartTextMarker"_s);
        QCOMPARE(readTextMarkerSelection(element->handle()), std::nullopt);
    }

    void treeWalkCorrectsTheDriftingOffset() {
        // The element counts no unit for either paragraph break: 5 + 5 instead of 12.
        auto root = group(
            {staticText(u"Hello"_s), staticText(u"World"_s, 0), staticText(u"Again"_s, 0)}, 10);
        const TextWithCursor read = readChildrenTreeWalk(root->handle(), 10);
        QCOMPARE(read.text, u"Hello\nWorld\nAgain"_s);
        QCOMPARE(read.cursorOffset, 12);
    }

    void treeWalkCases_data() {
        QTest::addColumn<QList<Element>>("leaves");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::newRow("non-zero offset wins, first in order")
            << QList<Element>{staticText(u"ab"_s), staticText(u"cd"_s, 1), staticText(u"ef"_s, 2)}
            << u"ab\ncd\nef"_s << 4;
        QTest::newRow("no leaf holds the cursor")
            << QList<Element>{staticText(u"ab"_s), staticText(u"cd"_s)} << u"ab\ncd"_s << 0;
        QTest::newRow("groups and unknown roles give empty lines")
            << QList<Element>{staticText(u"ab"_s), MemoryAccessibilityElement::create(u"AXGroup"_s),
                              MemoryAccessibilityElement::create(u"AXImage"_s),
                              staticText(u"cd"_s, 1)}
            << u"ab\n\n\ncd"_s << 6;
        QTest::newRow("outside the basic plane counts two units")
            << QList<Element>{staticText(u"\U0001F600"_s), staticText(u"x"_s, 0)}
            << u"\U0001F600\nx"_s << 3;
    }

    void treeWalkCases() {
        QFETCH(QList<Element>, leaves);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        const qsizetype selection = leaves.size() == 2 && text.startsWith(u"\U0001F600"_s) ? 2 : 99;
        auto root = group(leaves, selection);
        const TextWithCursor read = readChildrenTreeWalk(root->handle(), selection);
        QCOMPARE(read.text, text);
        QCOMPARE(read.cursorOffset, cursor);
    }

    void treeWalkWithoutCursorSaysSo() {
        testing::LogCapture logs;
        auto root = group({staticText(u"ab"_s, 0)}, 7);
        QCOMPARE(readChildrenTreeWalk(root->handle(), 7).cursorOffset, 0);
        QVERIFY(logs.contains(u"no line contains cursorPos"_s));
    }

    // With debug logging the leaves' text is shown as it stands: its "%2" is no place for a count.
    void treeWalkLogsTheLeafTextAsItStands() {
        setDebugLoggingEnabled(true);
        testing::LogCapture logs;
        auto root = group({staticText(u"50%2 off"_s, 3)}, 3);
        readChildrenTreeWalk(root->handle(), 3);
        setDebugLoggingEnabled(false);
        QVERIFY(logs.contains(u"txt=50%2 off cursorPosToCorrect=3 charsCountUntilNow=8"_s));
    }

    void nativeValueSplits_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("inside") << u"Hello world"_s << 5 << u"Hello"_s << u" world"_s;
        QTest::newRow("start") << u"Hello world"_s << 0 << QString() << u"Hello world"_s;
        QTest::newRow("beyond the end") << u"Hello world"_s << 40 << u"Hello world"_s << QString();
        QTest::newRow("surrogate pair") << u"\U0001F600a"_s << 2 << u"\U0001F600"_s << u"a"_s;
    }

    void nativeValueSplits() {
        QFETCH(QString, value);
        QFETCH(int, location);
        QFETCH(QString, before);
        QFETCH(QString, after);
        auto element = MemoryAccessibilityElement::create(u"AXTextField"_s);
        element->setAttribute(u"AXValue"_s, value);
        element->setAttribute(u"AXSelectedTextRange"_s, TextRange{location, 0});
        QCOMPARE(CursorContextMethod(CursorContextMethod::nativeValue).read(element->handle()),
                 (CursorReading{before, after}));
    }

    void methodsThatNeedASelection() {
        testing::LogCapture logs;
        auto element = MemoryAccessibilityElement::create(u"AXTextField"_s);
        element->setAttribute(u"AXValue"_s, u"text"_s);
        QCOMPARE(CursorContextMethod(CursorContextMethod::nativeValue).read(element->handle()),
                 std::nullopt);
        QCOMPARE(CursorContextMethod(CursorContextMethod::cfRangeLines).read(element->handle()),
                 std::nullopt);
        element->setAttribute(u"AXSelectedTextRange"_s, TextRange{0, 0});
        element->removeAttribute(u"AXValue"_s);
        QCOMPARE(CursorContextMethod(CursorContextMethod::nativeValue).read(element->handle()),
                 std::nullopt);
        QVERIFY(logs.contains(u"AX value not set"_s));
        QCOMPARE(CursorContextMethod(CursorContextMethod::childrenTreeWalk).read(element->handle()),
                 (CursorReading{QString(), QString()}));
    }

    void emptyFieldAsksNothing() {
        auto element = MemoryAccessibilityElement::create();
        QCOMPARE(CursorContextMethod(CursorContextMethod::emptyField).read(element->handle()),
                 (CursorReading{QString(), QString()}));
        QCOMPARE(element->readCount(), 0);
    }

    void markerMethodsGiveOnlyTheTextBefore() {
        auto element = textElement(u"one\ntwo"_s, 6);
        QCOMPARE(
            CursorContextMethod(CursorContextMethod::textMarkerParagraphs).read(element->handle()),
            (CursorReading{u"tw"_s, std::nullopt}));
        QCOMPARE(CursorContextMethod(CursorContextMethod::cfRangeLines).read(element->handle()),
                 (CursorReading{u"one\ntw"_s, std::nullopt}));
    }
};

QTEST_GUILESS_MAIN(TestAccessibilityReaders)
#include "tst_accessibility_readers.moc"
