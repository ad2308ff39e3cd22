#pragma once

#include "platform/accessibility_element.h"

#include <QSet>
#include <QString>
#include <optional>

namespace tavrel {

// The text of one element as the emulation needs it, in UTF-16 units.
class EmulatedTextSource {
public:
    virtual ~EmulatedTextSource() = default;

    virtual std::optional<QString> text() = 0;
    virtual std::optional<TextRange> selection() = 0;
    // The line or paragraph holding offset (the last one for the end of the text); a line or
    // paragraph includes its line break.
    virtual std::optional<TextRange> lineAt(qsizetype offset) = 0;
    virtual std::optional<TextRange> paragraphAt(qsizetype offset) = 0;
    virtual std::optional<QString> textInRange(TextRange range);
    virtual std::optional<qsizetype> length();

    // Line numbers from 0; the defaults walk the lines from the start.
    virtual std::optional<qsizetype> lineNumberAt(qsizetype offset);
    virtual std::optional<TextRange> lineRange(qsizetype line);
};

// Answers the line, range and text-marker attributes of an element over character offsets, so
// every backend speaks them alike. Markers hold the element and a UTF-16 offset.
class TextMarkerEmulation {
public:
    TextMarkerEmulation(EmulatedTextSource& source, AccessibilityElement holder)
        : m_source(source), m_holder(std::move(holder)) {}

    static QSet<QString> attributeNames();
    static QSet<QString> parameterizedAttributeNames();

    // Empty for names it does not answer.
    AccessibilityValue attributeValue(const QString& name);
    AccessibilityValue parameterizedAttributeValue(const QString& name,
                                                   const AccessibilityValue& parameter);

private:
    std::optional<qsizetype> ownOffset(const AccessibilityValue& parameter) const;
    std::optional<TextRange> ownRange(const AccessibilityValue& parameter) const;
    AccessibilityValue markerRange(std::optional<TextRange> range) const;
    TextMarker marker(qsizetype offset) const { return {m_holder, offset}; }

    EmulatedTextSource& m_source;
    AccessibilityElement m_holder;
};

} // namespace tavrel
