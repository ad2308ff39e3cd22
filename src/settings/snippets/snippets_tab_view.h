#pragma once

#include "settings/settings_tab_page.h"
#include "settings/snippets/snippet_list_editor.h"

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace tavrel {

struct SettingsEnvironment;
class FullSentenceMatchLabel;
class InlineInputField;
class SnippetRow;

// The Snippets tab: the add row (trigger, replacement, "Add", the full-match checkbox) and the
// stored snippets, redrawn whenever "savedSnippets" changes, from wherever.
class SnippetsTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit SnippetsTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);

    InlineInputField* triggerField() const { return m_trigger; }
    InlineInputField* replacementField() const { return m_replacement; }
    QPushButton* addButton() const { return m_add; }
    QCheckBox* fullMatchCheckBox() const { return m_fullMatch; }
    FullSentenceMatchLabel* fullMatchLabel() const { return m_fullMatchLabel; }
    QList<SnippetRow*> rows() const;

    void addSnippet();

private:
    void updateAddButton();
    void showSnippets();

    SnippetListEditor m_editor;
    InlineInputField* m_trigger;
    InlineInputField* m_replacement;
    QPushButton* m_add;
    QCheckBox* m_fullMatch;
    FullSentenceMatchLabel* m_fullMatchLabel;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listArea;
};

} // namespace tavrel
