#include "platform/accessibility_desktop.h"
#include "support/platform/memory_accessibility_element.h"

#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

TextMarker markerOf(const AccessibilityValue& value) {
    return value.as<TextMarker>().value();
}

QString stringOf(const AccessibilityElement& element, const AccessibilityValue& range) {
    return element.parameterizedAttributeValue(u"AXStringForTextMarkerRange"_s, range)
        .as<QString>()
        .value_or(u"<none>"_s);
}

} // namespace

class TestMemoryAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void documentAnswersLinesParagraphsAndMarkersFromOneText() {
        // Paragraph "abcdefgh\n" wraps into the lines "abcde" and "fgh\n".
        auto field =
            MemoryAccessibilityElement::createText(u"abcdefgh\nxy"_s, 10, u"AXTextArea"_s, 5);
        const AccessibilityElement element = field->handle();
        QCOMPARE(element.attributeValue(u"AXValue"_s).as<QString>(), u"abcdefgh\nxy"_s);
        QCOMPARE(element.attributeValue(u"AXSelectedTextRange"_s).as<TextRange>(),
                 (TextRange{10, 0}));
        QCOMPARE(element.parameterizedAttributeValue(u"AXLineForIndex"_s, qint64(10)).as<qint64>(),
                 2);
        QCOMPARE(
            element.parameterizedAttributeValue(u"AXRangeForLine"_s, qint64(1)).as<TextRange>(),
            (TextRange{5, 4}));

        const TextMarker cursor =
            element.attributeValue(u"AXSelectedTextMarkerRange"_s).as<TextMarkerRange>()->start;
        const auto paragraph =
            element
                .parameterizedAttributeValue(u"AXParagraphTextMarkerRangeForTextMarker"_s, cursor)
                .as<TextMarkerRange>();
        QCOMPARE(stringOf(element, *paragraph), u"xy"_s);
        const TextMarker previous = markerOf(element.parameterizedAttributeValue(
            u"AXPreviousTextMarkerForTextMarker"_s, paragraph->start));
        QCOMPARE(stringOf(element, element.parameterizedAttributeValue(
                                       u"AXParagraphTextMarkerRangeForTextMarker"_s, previous)),
                 u"abcdefgh\n"_s);
        const TextMarker lineStart = markerOf(element.parameterizedAttributeValue(
            u"AXPreviousLineStartTextMarkerForTextMarker"_s, paragraph->start));
        QCOMPARE(stringOf(element, element.parameterizedAttributeValue(
                                       u"AXLineTextMarkerRangeForTextMarker"_s, lineStart)),
                 u"fgh\n"_s);
        QCOMPARE(element.parameterizedAttributeValue(u"AXUIElementForTextMarker"_s, cursor)
                     .as<AccessibilityElement>(),
                 element);
    }

    void markersOfAnotherElementAreRefused() {
        auto first = MemoryAccessibilityElement::createText(u"one"_s, 3);
        auto second = MemoryAccessibilityElement::createText(u"two"_s, 3);
        const TextMarker foreign{second->handle(), 1};
        QVERIFY(!textMarkerRangeCreate({first->handle(), 0}, foreign));
        QVERIFY(first->handle()
                    .parameterizedAttributeValue(u"AXLineForTextMarker"_s, foreign)
                    .isEmpty());
    }

    void handlesOfOneElementAreEqual() {
        auto parent = MemoryAccessibilityElement::create(u"AXGroup"_s);
        auto child = MemoryAccessibilityElement::create(u"AXStaticText"_s);
        parent->appendChild(child);
        QCOMPARE(child->handle().attributeValue(u"AXParent"_s).as<AccessibilityElement>(),
                 parent->handle());
        QVERIFY(!(child->handle() == parent->handle()));
        QVERIFY(AccessibilityElement() == AccessibilityElement());
        const auto viaParent =
            child->handle().attributeValue(u"AXParent"_s).as<AccessibilityElement>();
        QCOMPARE(viaParent->elementHash(), parent->handle().elementHash());
        QVERIFY(child->handle().elementHash() != parent->handle().elementHash());
    }

    void readsTellWhyThereIsNoValue() {
        auto field = MemoryAccessibilityElement::createText(u"text"_s, 4);
        field->failReads(u"AXTitle"_s);
        field->hangReads(u"AXHelp"_s);
        QCOMPARE(field->handle().readAttribute(u"AXValue"_s).value.as<QString>(), u"text"_s);
        QVERIFY(!field->handle().readAttribute(u"AXValue"_s).error);
        QCOMPARE(field->handle().readAttribute(u"AXTitle"_s).error,
                 AccessibilityReadError::noValue);
        QCOMPARE(AccessibilityElement().readAttribute(u"AXValue"_s).error,
                 AccessibilityReadError::invalidElement);
        AccessibilityReadDeadline deadline(std::chrono::seconds(60));
        QCOMPARE(field->handle().readAttribute(u"AXHelp"_s).error,
                 AccessibilityReadError::cannotComplete);
        QCOMPARE(field->handle().readAttribute(u"AXValue"_s).error,
                 AccessibilityReadError::cannotComplete);
    }

    void aHungReadEndsTheWholeDeadline() {
        auto field = MemoryAccessibilityElement::createText(u"text"_s, 4);
        field->hangReads(u"AXValue"_s);
        {
            AccessibilityReadDeadline deadline(std::chrono::seconds(60));
            QVERIFY(field->handle().attributeValue(u"AXValue"_s).isEmpty());
            QVERIFY(field->handle().attributeValue(u"AXSelectedTextRange"_s).isEmpty());
            QVERIFY(field->handle().attributeNames().isEmpty());
        }
        QVERIFY(!field->handle().attributeValue(u"AXSelectedTextRange"_s).isEmpty());
    }

    void failedReadsAnswerNothingButStayListed() {
        auto field = MemoryAccessibilityElement::createText(u"text"_s, 4);
        field->failReads(u"AXValue"_s);
        QVERIFY(field->handle().attributeNames().contains(u"AXValue"_s));
        QVERIFY(field->handle().attributeValue(u"AXValue"_s).isEmpty());
    }

    void settingTheSelectedTextReplacesTheSelection() {
        auto field = MemoryAccessibilityElement::createText(u"Hello world"_s, std::nullopt);
        field->document()->setSelection(TextRange{6, 5});
        QVERIFY(field->handle().setAttributeValue(u"AXSelectedText"_s, u"there"_s));
        QCOMPARE(field->document()->string(), u"Hello there"_s);
        QCOMPARE(field->document()->selection(), (TextRange{11, 0}));
    }
};

QTEST_GUILESS_MAIN(TestMemoryAccessibility)
#include "tst_memory_accessibility.moc"
