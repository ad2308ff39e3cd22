#pragma once

#include "insertion/text_character.h"

#include <QString>
#include <optional>

namespace tavrel {

// What a transcript needs to know about the text before the cursor.
struct CursorTextContext {
    // The character right before the cursor, invisible characters left out.
    std::optional<TextCharacter> previousCharacter;
    // The nearest non-whitespace character before the cursor, possibly on an earlier line.
    std::optional<TextCharacter> previousNonWhitespaceCharacter;
    // A line break lies between previousNonWhitespaceCharacter (or the text's start) and the
    // cursor.
    bool hasLineBreakBeforeCursor = false;

    static CursorTextContext fromTextBeforeCursor(const QString& textBeforeCursor);

    // For the log: the three fields, characters escaped.
    QString description() const;

    bool operator==(const CursorTextContext&) const = default;
};

size_t qHash(const CursorTextContext& context, size_t seed = 0);

} // namespace tavrel
