#include "insertion/cursor_context_reading.h"

namespace tavrel {

CursorContextReport CursorContextReading::Reading::withPlace() const {
    CursorContextReport named = report;
    named.place = namePlace();
    return named;
}

} // namespace tavrel
