#include "inspector/window/tree_node_view.h"

#include "inspector/quoted_text.h"
#include "inspector/window/disclosure_group.h"
#include "inspector/window/inspector_look.h"
#include "inspector/window/single_line_label.h"
#include "widgets/semantic_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int leafIndent = 18;

QLabel* truncationLabel(QWidget* parent) {
    auto* note = new QLabel(TreeNodeView::truncationNote(), parent);
    note->setObjectName(QStringLiteral("truncationNote"));
    note->setFont(textStyleFont(TextStyle::caption, parent->font()));
    setTextColor(*note, SemanticColors(parent->palette()).tertiary);
    return note;
}

} // namespace

TreeNodeView::TreeNodeView(const CursorContextSnapshot::TreeNode& node, bool isExpanded,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("treeNode"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString line = nodeLine(node);
    if (node.children) {
        m_group = new DisclosureGroup(line, isExpanded, this);
        m_group->header()->setFont(monospacedFont(TextStyle::caption, font()));
        auto* children = new QWidget;
        auto* column = new QVBoxLayout(children);
        column->setContentsMargins(leafIndent, 0, 0, 0);
        column->setSpacing(0);
        for (const CursorContextSnapshot::TreeNode& child : *node.children)
            column->addWidget(new TreeNodeView(child, true, children));
        if (node.isTruncated)
            column->addWidget(truncationLabel(children));
        m_group->setContent(children);
        layout->addWidget(m_group);
        return;
    }
    auto* row = new QHBoxLayout;
    row->setContentsMargins(leafIndent, 0, 0, 0);
    row->setSpacing(0);
    auto* label = new SingleLineLabel(Qt::ElideRight, this);
    label->setObjectName(QStringLiteral("nodeLine"));
    label->setFont(monospacedFont(TextStyle::caption, font()));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFullText(line);
    row->addWidget(label, 1);
    if (node.isTruncated)
        row->addWidget(truncationLabel(this));
    layout->addLayout(row);
}

QString TreeNodeView::nodeLine(const CursorContextSnapshot::TreeNode& node) {
    QStringList roles;
    if (node.role)
        roles << *node.role;
    if (node.subrole)
        roles << *node.subrole;
    QStringList parts{roles.join(QLatin1Char('/'))};
    if (node.numberOfCharacters)
        parts << QStringLiteral("chars=%1").arg(*node.numberOfCharacters);
    if (node.selectedRange)
        parts << QStringLiteral("sel=%1+%2")
                     .arg(node.selectedRange->location)
                     .arg(node.selectedRange->length);
    if (!node.domClassList.isEmpty())
        parts << QStringLiteral(".") + node.domClassList.join(QLatin1Char('.'));
    if (node.valuePreview && !node.valuePreview->isEmpty())
        parts << quotedText(*node.valuePreview);
    return parts.join(QStringLiteral("  "));
}

QString TreeNodeView::truncationNote() {
    return QStringLiteral(" \u2026 more children not loaded");
}

} // namespace tavrel
