#pragma once

#include <QString>

namespace tavrel {

// Text insertion as the dictation session sees it.
class PastingAtCursor {
public:
    virtual ~PastingAtCursor() = default;

    // Inserts text at the cursor of the focused element, synchronously on the main thread;
    // true on success.
    virtual bool paste(const QString& text) = 0;
};

} // namespace tavrel
