#pragma once

#include "inspector/cursor_context_snapshot.h"

#include <QString>
#include <optional>

namespace tavrel {

// What pasting a sample text into a captured field would give.

// With the rule and method a real paste would use; the sample unchanged when none read.
QString productionPasteResult(const CursorContextSnapshot& snapshot, const QString& sampleText);
// With one method's reading; nothing when that method read nothing.
std::optional<QString> methodPasteResult(const CursorContextSnapshot& snapshot,
                                         CursorContextMethod method, const QString& sampleText);
// The methods that read the element see different contexts before the cursor. The empty-field
// method reads nothing of the element, so it takes no part: counting its empty context would
// call every field with text before the cursor a disagreement.
bool strategiesDisagree(const CursorContextSnapshot& snapshot);

} // namespace tavrel
