#pragma once

#include "insertion/cursor_context_report.h"

namespace tavrel {

// Files how well the place of each paste could be read. Never fails towards its caller.
class ContextPasteRecording {
public:
    virtual ~ContextPasteRecording() = default;

    virtual void recordPaste(const CursorContextReport& report) = 0;
};

} // namespace tavrel
