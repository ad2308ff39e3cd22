#pragma once

#include <QString>

namespace tavrel {

// What became of a transcript handed to the paste service.
enum class PasteOutcome {
    pasted,
    failed,
    // A key of Tavrel's own shortcut was still down, so keys sent would have gone to Tavrel
    // itself: the text was put on the clipboard instead, for the user to paste.
    copiedInstead,
};

// Text insertion as the dictation session sees it.
class PastingAtCursor {
public:
    virtual ~PastingAtCursor() = default;

    // Inserts text at the cursor of the focused element, synchronously on the main thread.
    virtual PasteOutcome paste(const QString& text) = 0;
};

} // namespace tavrel
