#pragma once

#include "insertion/cursor_text_context.h"

#include <QString>
#include <optional>

namespace tavrel {

// Fits a transcript to the text before the cursor: lower-cases its first letter in the middle
// of a sentence and keeps it from touching the previous word.
class PasteTextTransformer {
public:
    PasteTextTransformer() = delete;

    // Without a context the text comes back unchanged.
    static QString transform(const QString& text, const std::optional<CursorTextContext>& context);

    static QString
    adaptCapitalization(const QString& text,
                        const std::optional<TextCharacter>& previousNonWhitespaceCharacter,
                        bool hasLineBreakBeforeCursor);
};

} // namespace tavrel
