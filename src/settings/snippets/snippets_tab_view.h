#pragma once

#include "settings/settings_tab_page.h"
#include "settings/snippets/snippet_list_editor.h"

class QCheckBox;
class QPushButton;

namespace tavrel {

struct SettingsEnvironment;
class EmptyStateView;
class FieldNote;
class FullSentenceMatchLabel;
class InlineInputField;
class LazyRowList;
class SnippetListModel;
class SnippetRow;

// The Snippets tab: the add row (trigger, replacement, "Add", the full-match checkbox) and the
// stored snippets, which follow every change of "savedSnippets", from wherever, as changes in
// place of the list model, so the rows on screen keep their state.
class SnippetsTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit SnippetsTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
    ~SnippetsTabView() override;

    InlineInputField* triggerField() const { return m_trigger; }
    InlineInputField* replacementField() const { return m_replacement; }
    QPushButton* addButton() const { return m_add; }
    QCheckBox* fullMatchCheckBox() const { return m_fullMatch; }
    FullSentenceMatchLabel* fullMatchLabel() const { return m_fullMatchLabel; }
    LazyRowList* list() const { return m_list; }
    // The rows that have a widget (those on screen and those holding the focus or an open
    // editor), top to bottom.
    QList<SnippetRow*> rows() const;
    // "Triggers are up to 100 characters." and "Replacements are up to 2000 characters.", each
    // shown while its field's text is longer.
    FieldNote* triggerLimitNote() const { return m_triggerLimit; }
    FieldNote* replacementLimitNote() const { return m_replacementLimit; }

    void addSnippet();

private:
    QWidget* makeRow(QWidget* parent);
    void updateAddButton();
    void showSnippets();

    SnippetListEditor m_editor;
    InlineInputField* m_trigger;
    InlineInputField* m_replacement;
    QPushButton* m_add;
    QCheckBox* m_fullMatch;
    FullSentenceMatchLabel* m_fullMatchLabel;
    FieldNote* m_triggerLimit;
    FieldNote* m_replacementLimit;
    SnippetListModel* m_model;
    LazyRowList* m_list;
    EmptyStateView* m_noSnippets;
};

} // namespace tavrel
