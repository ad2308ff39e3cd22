#pragma once

#include "insertion/cursor_context_report.h"

#include <optional>

namespace tavrel {

// Reads what stands before the cursor of the focused element.
class CursorContextReading {
public:
    virtual ~CursorContextReading() = default;

    // Nothing when no element has the focus. Synchronous, main thread.
    virtual std::optional<CursorContextReport> read() = 0;
};

} // namespace tavrel
