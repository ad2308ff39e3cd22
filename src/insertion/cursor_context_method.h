#pragma once

#include "insertion/cursor_reading.h"
#include "platform/accessibility_element.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tavrel {

// One way of reading the text around the cursor of another application's text element.
// Readings themselves come from the accessibility layer; this type names the ways and says what
// each does.
class CursorContextMethod {
public:
    enum Case : std::uint8_t {
        nativeValue,
        childrenTreeWalk,
        textMarkerParagraphs,
        textMarkerSelection,
        cfRangeLines,
        textMarkerLineByIndex,
        textMarkerLineWalk,
        emptyField,
    };

    // How much text before the cursor (UTF-16 units) the line and paragraph readers gather.
    static constexpr int readingLimit = 500;

    constexpr CursorContextMethod(Case value) : m_case(value) {}

    static const QList<CursorContextMethod>& allCases();
    // Exact, case-sensitive case names only.
    static std::optional<CursorContextMethod> fromRawValue(const QString& rawValue);

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString displayName() const;
    QString summary() const;

    // Runs this method on an element; nothing when it cannot read there.
    std::optional<CursorReading> read(const AccessibilityElement& element) const;

    constexpr bool operator==(const CursorContextMethod&) const = default;

private:
    Case m_case;
};

} // namespace tavrel
