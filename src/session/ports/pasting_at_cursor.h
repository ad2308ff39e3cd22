#pragma once

#include "session/ports/paste_outcome.h"

#include <QString>

namespace tavrel {

// Text insertion as the dictation session sees it.
class PastingAtCursor {
public:
    virtual ~PastingAtCursor() = default;

    // Inserts text at the cursor of the focused element, synchronously on the main thread.
    virtual PasteOutcome paste(const QString& text) = 0;
};

} // namespace tavrel
