#pragma once

#include "platform/accessibility_element.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavrel {

// A whole text and the cursor's offset in it (UTF-16 units), to be split at the cursor.
struct TextWithCursor {
    QString text;
    qsizetype cursorOffset = 0;

    bool operator==(const TextWithCursor&) const = default;
};

// One line of a rebuilt rich text: a static-text leaf and, when it holds the cursor, the
// cursor's offset in it.
struct Line {
    QString text;
    std::optional<qsizetype> cursorPos;

    bool operator==(const Line&) const = default;
};

// The element's own "AXValue" with the cursor location unchanged.
std::optional<TextWithCursor> readNativeValue(const AccessibilityElement& element,
                                              qsizetype cursorLocation);

// Rebuilds a rich text from its static-text leaves, one line per leaf, and finds the cursor in
// it despite selection offsets that skip paragraph breaks. Bounded in depth and leaves: past
// the bounds the walk keeps what it has.
TextWithCursor readChildrenTreeWalk(const AccessibilityElement& element, qsizetype cursorLocation);

// Both counters are carried through the whole walk.
QList<Line> collectLines(const AccessibilityElement& element, qsizetype& cursorPosToCorrect,
                         qsizetype& charsCountUntilNow);
QString leafText(const AccessibilityElement& element);
qsizetype absoluteCursorPosition(const QList<Line>& lines);

} // namespace tavrel
