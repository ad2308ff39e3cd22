#pragma once

#include "inspector/cursor_context_snapshot.h"

#include <QWidget>

namespace tavrel {

class DisclosureGroup;

// One node of the element tree and, below it, its loaded children, each with its own expansion.
class TreeNodeView : public QWidget {
    Q_OBJECT

public:
    TreeNodeView(const CursorContextSnapshot::TreeNode& node, bool isExpanded,
                 QWidget* parent = nullptr);

    // Role/subrole, chars=, sel=, .classes and the quoted value preview, two spaces apart.
    static QString nodeLine(const CursorContextSnapshot::TreeNode& node);
    static QString truncationNote();

    // Absent for a node whose children were not visited.
    DisclosureGroup* group() const { return m_group; }

private:
    DisclosureGroup* m_group = nullptr;
};

} // namespace tavrel
