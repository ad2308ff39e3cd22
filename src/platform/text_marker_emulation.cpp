#include "platform/text_marker_emulation.h"

#include "platform/accessibility_desktop.h"

namespace tavrel {

namespace {

// Bounds the line walks of elements that cannot number their lines themselves.
constexpr qsizetype maximumWalkedLines = 100000;

} // namespace

std::optional<QString> EmulatedTextSource::textInRange(TextRange range) {
    const std::optional<QString> whole = text();
    if (!whole || range.location < 0 || range.length < 0 || range.end() > whole->size())
        return std::nullopt;
    return whole->mid(range.location, range.length);
}

std::optional<qsizetype> EmulatedTextSource::length() {
    const std::optional<QString> whole = text();
    if (!whole)
        return std::nullopt;
    return whole->size();
}

std::optional<qsizetype> EmulatedTextSource::lineNumberAt(qsizetype offset) {
    qsizetype position = 0;
    for (qsizetype line = 0; line < maximumWalkedLines; ++line) {
        const std::optional<TextRange> range = lineAt(position);
        if (!range || AccessibilityReadDeadline::isExpired())
            return std::nullopt;
        if (offset < range->end() || range->length == 0)
            return line;
        const std::optional<qsizetype> total = length();
        if (!total)
            return std::nullopt;
        if (range->end() >= *total)
            return offset <= *total ? std::optional<qsizetype>(line) : std::nullopt;
        position = range->end();
    }
    return std::nullopt;
}

std::optional<TextRange> EmulatedTextSource::lineRange(qsizetype line) {
    if (line < 0 || line >= maximumWalkedLines)
        return std::nullopt;
    qsizetype position = 0;
    for (qsizetype n = 0;; ++n) {
        const std::optional<TextRange> range = lineAt(position);
        if (!range || AccessibilityReadDeadline::isExpired())
            return std::nullopt;
        if (n == line)
            return range;
        const std::optional<qsizetype> total = length();
        if (!total || range->end() >= *total || range->length == 0)
            return std::nullopt;
        position = range->end();
    }
}

// Names and numbers: src/platform/README.md.
QSet<QString> TextMarkerEmulation::attributeNames() {
    return {QStringLiteral("AXSelectedTextMarkerRange"), QStringLiteral("AXStartTextMarker"),
            QStringLiteral("AXEndTextMarker")};
}

QSet<QString> TextMarkerEmulation::parameterizedAttributeNames() {
    return {QStringLiteral("AXLineForIndex"),
            QStringLiteral("AXRangeForLine"),
            QStringLiteral("AXStringForRange"),
            QStringLiteral("AXStringForTextMarkerRange"),
            QStringLiteral("AXUIElementForTextMarker"),
            QStringLiteral("AXLineForTextMarker"),
            QStringLiteral("AXTextMarkerForIndex"),
            QStringLiteral("AXTextMarkerRangeForLine"),
            QStringLiteral("AXParagraphTextMarkerRangeForTextMarker"),
            QStringLiteral("AXPreviousTextMarkerForTextMarker"),
            QStringLiteral("AXLineTextMarkerRangeForTextMarker"),
            QStringLiteral("AXPreviousLineStartTextMarkerForTextMarker")};
}

AccessibilityValue TextMarkerEmulation::attributeValue(const QString& name) {
    if (name == QLatin1String("AXStartTextMarker"))
        return marker(0);
    if (name == QLatin1String("AXEndTextMarker")) {
        const std::optional<qsizetype> total = m_source.length();
        return total ? AccessibilityValue(marker(*total)) : AccessibilityValue();
    }
    if (name == QLatin1String("AXSelectedTextMarkerRange"))
        return markerRange(m_source.selection());
    return {};
}

AccessibilityValue
TextMarkerEmulation::parameterizedAttributeValue(const QString& name,
                                                 const AccessibilityValue& parameter) {
    if (name == QLatin1String("AXLineForIndex")) {
        const std::optional<qint64> index = parameter.as<qint64>();
        const std::optional<qsizetype> line = index ? m_source.lineNumberAt(*index) : std::nullopt;
        return line ? AccessibilityValue(qint64(*line)) : AccessibilityValue();
    }
    if (name == QLatin1String("AXRangeForLine")) {
        const std::optional<qint64> line = parameter.as<qint64>();
        const std::optional<TextRange> range = line ? m_source.lineRange(*line) : std::nullopt;
        return range ? AccessibilityValue(*range) : AccessibilityValue();
    }
    if (name == QLatin1String("AXStringForRange")) {
        const std::optional<TextRange> range = parameter.as<TextRange>();
        const std::optional<QString> text = range ? m_source.textInRange(*range) : std::nullopt;
        return text ? AccessibilityValue(*text) : AccessibilityValue();
    }
    if (name == QLatin1String("AXStringForTextMarkerRange")) {
        const std::optional<TextRange> range = ownRange(parameter);
        const std::optional<QString> text = range ? m_source.textInRange(*range) : std::nullopt;
        return text ? AccessibilityValue(*text) : AccessibilityValue();
    }
    if (name == QLatin1String("AXUIElementForTextMarker"))
        return ownOffset(parameter) ? AccessibilityValue(m_holder) : AccessibilityValue();
    if (name == QLatin1String("AXLineForTextMarker")) {
        const std::optional<qsizetype> offset = ownOffset(parameter);
        const std::optional<qsizetype> line =
            offset ? m_source.lineNumberAt(*offset) : std::nullopt;
        return line ? AccessibilityValue(qint64(*line)) : AccessibilityValue();
    }
    if (name == QLatin1String("AXTextMarkerForIndex")) {
        const std::optional<qint64> index = parameter.as<qint64>();
        const std::optional<qsizetype> total = m_source.length();
        if (!index || !total || *index < 0 || *index > *total)
            return {};
        return marker(*index);
    }
    if (name == QLatin1String("AXTextMarkerRangeForLine")) {
        const std::optional<qint64> line = parameter.as<qint64>();
        return markerRange(line ? m_source.lineRange(*line) : std::nullopt);
    }
    if (name == QLatin1String("AXParagraphTextMarkerRangeForTextMarker")) {
        const std::optional<qsizetype> offset = ownOffset(parameter);
        return markerRange(offset ? m_source.paragraphAt(*offset) : std::nullopt);
    }
    if (name == QLatin1String("AXLineTextMarkerRangeForTextMarker")) {
        const std::optional<qsizetype> offset = ownOffset(parameter);
        return markerRange(offset ? m_source.lineAt(*offset) : std::nullopt);
    }
    if (name == QLatin1String("AXPreviousTextMarkerForTextMarker")) {
        const std::optional<qsizetype> offset = ownOffset(parameter);
        if (!offset || *offset <= 0)
            return {};
        return marker(*offset - 1);
    }
    if (name == QLatin1String("AXPreviousLineStartTextMarkerForTextMarker")) {
        const std::optional<qsizetype> offset = ownOffset(parameter);
        if (!offset || *offset <= 0)
            return {};
        const std::optional<TextRange> previous = m_source.lineAt(*offset - 1);
        return previous ? AccessibilityValue(marker(previous->location)) : AccessibilityValue();
    }
    return {};
}

std::optional<qsizetype> TextMarkerEmulation::ownOffset(const AccessibilityValue& parameter) const {
    const std::optional<TextMarker> given = parameter.as<TextMarker>();
    if (!given || !(given->holder == m_holder) || given->offset < 0)
        return std::nullopt;
    return given->offset;
}

std::optional<TextRange> TextMarkerEmulation::ownRange(const AccessibilityValue& parameter) const {
    const std::optional<TextMarkerRange> given = parameter.as<TextMarkerRange>();
    if (!given || !(given->start.holder == m_holder) || !(given->end.holder == m_holder))
        return std::nullopt;
    const qsizetype start = std::min(given->start.offset, given->end.offset);
    const qsizetype end = std::max(given->start.offset, given->end.offset);
    if (start < 0)
        return std::nullopt;
    return TextRange{start, end - start};
}

AccessibilityValue TextMarkerEmulation::markerRange(std::optional<TextRange> range) const {
    if (!range)
        return {};
    return TextMarkerRange{marker(range->location), marker(range->end())};
}

} // namespace tavrel
