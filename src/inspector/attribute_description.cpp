#include "inspector/attribute_description.h"

#include <QStringList>

namespace tavrel {

namespace {

template <typename T, typename Describe> QString listOf(const QList<T>& items, Describe describe) {
    QStringList parts;
    for (const T& item : items)
        parts << describe(item);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QString describeAXValue(const AccessibilityValue& value) {
    if (const auto range = value.as<TextRange>())
        return QStringLiteral("CFRange(location: %1, length: %2)")
            .arg(range->location)
            .arg(range->length);
    if (const auto marker = value.as<TextMarker>())
        return QStringLiteral("AXTextMarker(offset: %1)").arg(marker->offset);
    if (const auto range = value.as<TextMarkerRange>())
        return QStringLiteral("AXTextMarkerRange(start: %1, end: %2)")
            .arg(range->start.offset)
            .arg(range->end.offset);
    return QStringLiteral("<AXValue unknown>");
}

QString describeAttributeValue(const AccessibilityValue& value) {
    if (value.isEmpty())
        return QStringLiteral("nil");
    if (const auto text = value.as<QString>())
        return *text;
    if (const auto number = value.as<qint64>())
        return QString::number(*number);
    if (const auto texts = value.as<QStringList>())
        return listOf(*texts, [](const QString& text) { return text; });
    if (const auto elements = value.as<QList<AccessibilityElement>>())
        return listOf(*elements, [](const AccessibilityElement& element) {
            return describeAttributeValue(element);
        });
    if (value.as<AccessibilityElement>())
        return QStringLiteral("<AXUIElement>");
    return describeAXValue(value);
}

} // namespace tavrel
