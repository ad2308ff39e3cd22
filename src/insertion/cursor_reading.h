#pragma once

#include <QString>
#include <optional>

namespace tavrel {

// What one reading method read around the cursor.
struct CursorReading {
    QString textBeforeCursor;
    // Only the methods that read a whole value give the text after the cursor.
    std::optional<QString> textAfterCursor;

    // Splits a whole text at a cursor offset in UTF-16 units, clamped to the text. An offset
    // inside a character (a surrogate pair or a combined sequence) moves back to that
    // character's start, so the character stays whole after the cursor.
    static CursorReading splitAtCursor(const QString& text, qsizetype cursorOffset);

    bool operator==(const CursorReading&) const = default;
};

} // namespace tavrel
