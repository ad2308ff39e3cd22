#pragma once

#include "inspector/cursor_context_snapshot.h"
#include "widgets/section_box.h"

#include <QPair>

namespace tavrel {

class Badge;

// The captured element's application and identity, the chip of the rule a paste would use, and
// the element's summary rows.
class ElementHeader : public SectionBox {
    Q_OBJECT

public:
    explicit ElementHeader(const CursorContextSnapshot& snapshot, QWidget* parent = nullptr);

    // Role always; the other facts only when the element has them.
    static QList<QPair<QString, QString>>
    rows(const CursorContextSnapshot::ElementSummary& element);

    Badge* ruleChip() const { return m_ruleChip; }

private:
    Badge* m_ruleChip;
};

} // namespace tavrel
