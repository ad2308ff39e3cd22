#pragma once

#include "inspector/cursor_context_snapshot.h"
#include "widgets/section_box.h"

#include <QImage>
#include <QPair>

class QHBoxLayout;
class QLabel;

namespace tavrel {

class Badge;

// The captured element's application and identity, the chip of the rule a paste would use, and
// the element's summary rows.
class ElementHeader : public SectionBox {
    Q_OBJECT

public:
    static constexpr int iconSide = 32;

    explicit ElementHeader(const CursorContextSnapshot& snapshot, QWidget* parent = nullptr);

    // Shows the application's icon at the leading edge; a null image shows none.
    void setApplicationIcon(const QImage& icon);

    // Role always; the other facts only when the element has them.
    static QList<QPair<QString, QString>>
    rows(const CursorContextSnapshot::ElementSummary& element);

    Badge* ruleChip() const { return m_ruleChip; }
    // Nothing while the application's icon is not shown.
    QLabel* applicationIcon() const { return m_applicationIcon; }

private:
    QHBoxLayout* m_top;
    Badge* m_ruleChip;
    QLabel* m_applicationIcon = nullptr;
};

} // namespace tavrel
