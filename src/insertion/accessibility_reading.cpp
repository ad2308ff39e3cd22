#include "insertion/accessibility_reading.h"

#include <QCoreApplication>

namespace tavrel {

std::optional<AccessibilityElement> focusedElement(AccessibilityDesktop& desktop) {
    AccessibilityElement element = desktop.focusedElement();
    if (element.isNull() || element.processId() == QCoreApplication::applicationPid())
        return std::nullopt;
    return element;
}

QSet<QString> attributeNames(const AccessibilityElement& element) {
    return element.attributeNames();
}

QSet<QString> parameterizedAttributeNames(const AccessibilityElement& element) {
    return element.parameterizedAttributeNames();
}

std::optional<QString> stringAttribute(const AccessibilityElement& element, const QString& name) {
    return element.attributeValue(name).as<QString>();
}

std::optional<QStringList> stringArrayAttribute(const AccessibilityElement& element,
                                                const QString& name) {
    return element.attributeValue(name).as<QStringList>();
}

std::optional<QList<AccessibilityElement>>
elementArrayAttribute(const AccessibilityElement& element, const QString& name) {
    return element.attributeValue(name).as<QList<AccessibilityElement>>();
}

std::optional<qint64> intAttribute(const AccessibilityElement& element, const QString& name) {
    return element.attributeValue(name).as<qint64>();
}

std::optional<AccessibilityElement> elementAttribute(const AccessibilityElement& element,
                                                     const QString& name) {
    std::optional<AccessibilityElement> value =
        element.attributeValue(name).as<AccessibilityElement>();
    if (value && value->isNull())
        return std::nullopt;
    return value;
}

std::optional<TextRange> selectedTextRange(const AccessibilityElement& element) {
    return element.attributeValue(QStringLiteral("AXSelectedTextRange")).as<TextRange>();
}

std::optional<qint64> lineForIndex(const AccessibilityElement& element, qint64 index) {
    return element.parameterizedAttributeValue(QStringLiteral("AXLineForIndex"), index)
        .as<qint64>();
}

std::optional<TextRange> rangeForLine(const AccessibilityElement& element, qint64 line) {
    return element.parameterizedAttributeValue(QStringLiteral("AXRangeForLine"), line)
        .as<TextRange>();
}

std::optional<QString> stringForRange(const AccessibilityElement& element, qsizetype location,
                                      qsizetype length) {
    if (location < 0 || length < 0)
        return std::nullopt;
    return element
        .parameterizedAttributeValue(QStringLiteral("AXStringForRange"),
                                     TextRange{location, length})
        .as<QString>();
}

std::optional<TextMarker> cursorTextMarker(const AccessibilityElement& element) {
    const std::optional<TextMarkerRange> selection =
        element.attributeValue(QStringLiteral("AXSelectedTextMarkerRange")).as<TextMarkerRange>();
    if (!selection)
        return std::nullopt;
    return textMarkerRangeStartMarker(*selection);
}

std::optional<QString> stringForTextMarkerRange(const AccessibilityElement& element,
                                                const TextMarkerRange& range) {
    return element.parameterizedAttributeValue(QStringLiteral("AXStringForTextMarkerRange"), range)
        .as<QString>();
}

std::optional<AccessibilityElement> elementForTextMarker(const AccessibilityElement& element,
                                                         const TextMarker& marker) {
    std::optional<AccessibilityElement> holder =
        element.parameterizedAttributeValue(QStringLiteral("AXUIElementForTextMarker"), marker)
            .as<AccessibilityElement>();
    if (holder && holder->isNull())
        return std::nullopt;
    return holder;
}

std::optional<qint64> lineForTextMarker(const AccessibilityElement& element,
                                        const TextMarker& marker) {
    return element.parameterizedAttributeValue(QStringLiteral("AXLineForTextMarker"), marker)
        .as<qint64>();
}

std::optional<AccessibilityValue> firstTextMarker(const AccessibilityElement& element) {
    AccessibilityValue value =
        element.parameterizedAttributeValue(QStringLiteral("AXTextMarkerForIndex"), qint64(0));
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

ElementFacts elementFacts(const AccessibilityElement& element) {
    ElementFacts facts;
    facts.attributeNames = attributeNames(element);
    // An attribute the element does not name is not asked for: each question is a round trip.
    const QString classList = QStringLiteral("AXDOMClassList");
    if (facts.attributeNames.contains(classList)) {
        const QStringList classes =
            stringArrayAttribute(element, classList).value_or(QStringList());
        facts.domClasses = QSet<QString>(classes.begin(), classes.end());
    }
    const QString children = QStringLiteral("AXChildren");
    facts.hasChildren = facts.attributeNames.contains(children) &&
                        element.attributeValueCount(children).value_or(0) > 0;
    return facts;
}

} // namespace tavrel
