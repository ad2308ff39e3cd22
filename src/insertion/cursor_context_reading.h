#pragma once

#include "insertion/cursor_context_report.h"
#include "insertion/paste_place.h"

#include <functional>
#include <optional>

namespace tavrel {

// Reads what stands before the cursor of the focused element.
class CursorContextReading {
public:
    // A report whose place is named on demand: naming it can walk the whole accessibility
    // tree, so a paste names it once the text is in.
    struct Reading {
        CursorContextReport report;
        std::function<PastePlace()> namePlace;

        CursorContextReport withPlace() const;
    };

    virtual ~CursorContextReading() = default;

    // Nothing when no element has the focus. Synchronous, main thread; `namePlace` too.
    virtual std::optional<Reading> readNamingPlaceLater() = 0;
};

} // namespace tavrel
