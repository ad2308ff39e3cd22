#pragma once

#include "inspector/cursor_context_snapshot.h"
#include "widgets/section_box.h"

namespace tavrel {

class DisclosureGroup;
class SeparatorLine;

// The captured element's attributes, parameterised attributes, actions, ancestors and, when
// captured, its tree, each in a group collapsed at first. The groups keep their expansion from
// one capture to the next.
class SnapshotDetailsSection : public SectionBox {
    Q_OBJECT

public:
    explicit SnapshotDetailsSection(QWidget* parent = nullptr);

    void showSnapshot(const CursorContextSnapshot& snapshot);

    DisclosureGroup* attributesGroup() const { return m_attributes; }
    DisclosureGroup* parameterizedGroup() const { return m_parameterized; }
    DisclosureGroup* actionsGroup() const { return m_actions; }
    DisclosureGroup* ancestorsGroup() const { return m_ancestors; }
    // Hidden, with the line above it, when the snapshot has no tree.
    DisclosureGroup* treeGroup() const { return m_tree; }

    static constexpr int ancestorIndentStep = 10;

private:
    DisclosureGroup* addGroup(const QString& objectName);

    DisclosureGroup* m_attributes = nullptr;
    DisclosureGroup* m_parameterized = nullptr;
    DisclosureGroup* m_actions = nullptr;
    DisclosureGroup* m_ancestors = nullptr;
    SeparatorLine* m_treeSeparator = nullptr;
    DisclosureGroup* m_tree = nullptr;
};

} // namespace tavrel
