#pragma once

#include "inspector/cursor_context_snapshot.h"
#include "inspector/window/single_line_label.h"

namespace tavrel {

// One ancestor on one line: role, then "#identifier", ".classes" and the quoted description.
class ElementLine : public SingleLineLabel {
    Q_OBJECT

public:
    explicit ElementLine(const CursorContextSnapshot::ElementSummary& summary,
                         QWidget* parent = nullptr);

    static QString text(const CursorContextSnapshot::ElementSummary& summary);
};

} // namespace tavrel
