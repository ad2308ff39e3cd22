#include "inspector/window/snapshot_details_section.h"

#include "inspector/window/disclosure_group.h"
#include "inspector/window/element_line.h"
#include "inspector/window/key_value_row.h"
#include "inspector/window/monospaced_list.h"
#include "inspector/window/tree_node_view.h"
#include "widgets/separator_line.h"

#include <QVBoxLayout>

namespace tavrel {

namespace {

QString counted(const QString& title, qsizetype count) {
    return QStringLiteral("%1 (%2)").arg(title).arg(count);
}

// A column padded 4 pt on top with the given spacing.
QWidget* column(int spacing, QVBoxLayout*& layout) {
    auto* content = new QWidget;
    layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return content;
}

} // namespace

SnapshotDetailsSection::SnapshotDetailsSection(QWidget* parent) : SectionBox(parent) {
    setObjectName(QStringLiteral("snapshotDetails"));
    contentLayout()->setSpacing(6);
    m_attributes = addGroup(QStringLiteral("attributes"));
    contentLayout()->addWidget(new SeparatorLine(this));
    m_parameterized = addGroup(QStringLiteral("parameterizedAttributes"));
    contentLayout()->addWidget(new SeparatorLine(this));
    m_actions = addGroup(QStringLiteral("actions"));
    contentLayout()->addWidget(new SeparatorLine(this));
    m_ancestors = addGroup(QStringLiteral("ancestors"));
    m_treeSeparator = new SeparatorLine(this);
    contentLayout()->addWidget(m_treeSeparator);
    m_tree = addGroup(QStringLiteral("childrenTree"));
    m_tree->setTitle(QStringLiteral("Children tree"));
}

DisclosureGroup* SnapshotDetailsSection::addGroup(const QString& objectName) {
    auto* group = new DisclosureGroup(QString(), false, this);
    group->setObjectName(objectName);
    contentLayout()->addWidget(group);
    return group;
}

void SnapshotDetailsSection::showSnapshot(const CursorContextSnapshot& snapshot) {
    QVBoxLayout* layout = nullptr;

    m_attributes->setTitle(counted(QStringLiteral("Attributes"), snapshot.attributes.size()));
    QWidget* attributes = column(4, layout);
    for (const CursorContextSnapshot::AttributeReading& attribute : snapshot.attributes)
        layout->addWidget(new KeyValueRow(attribute.name, attribute.value, attributes));
    m_attributes->setContent(attributes);

    m_parameterized->setTitle(counted(QStringLiteral("Parameterized attributes"),
                                      snapshot.parameterizedAttributes.size()));
    m_parameterized->setContent(new MonospacedList(snapshot.parameterizedAttributes));

    m_actions->setTitle(counted(QStringLiteral("Actions"), snapshot.actions.size()));
    m_actions->setContent(new MonospacedList(snapshot.actions));

    m_ancestors->setTitle(counted(QStringLiteral("Ancestors"), snapshot.ancestors.size()));
    QWidget* ancestors = column(2, layout);
    for (qsizetype i = 0; i < snapshot.ancestors.size(); ++i) {
        auto* line = new ElementLine(snapshot.ancestors.at(i), ancestors);
        line->setContentsMargins(int(i) * ancestorIndentStep, 0, 0, 0);
        layout->addWidget(line);
    }
    m_ancestors->setContent(ancestors);

    m_treeSeparator->setVisible(snapshot.tree.has_value());
    m_tree->setVisible(snapshot.tree.has_value());
    if (!snapshot.tree) {
        m_tree->setContent(nullptr);
        return;
    }
    QWidget* tree = column(0, layout);
    layout->addWidget(new TreeNodeView(*snapshot.tree, true, tree));
    m_tree->setContent(tree);
}

} // namespace tavrel
