#pragma once

#include "inspector/cursor_context_snapshot.h"

#include <QString>

namespace tavrel {

// The Markdown report of a snapshot: application and element, the rule and method a paste would
// use, what every method read around the cursor, the attributes and the ancestors. Lines are
// joined by line feeds, with none after the last.
QString inspectorReport(const CursorContextSnapshot& snapshot);

} // namespace tavrel
