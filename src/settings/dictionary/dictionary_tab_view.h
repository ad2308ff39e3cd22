#pragma once

#include "settings/settings_tab_page.h"
#include "transcription/key_terms_store.h"

class QVariantAnimation;

namespace tavrel {

struct SettingsEnvironment;
class DictionaryWordFilter;
class DictionaryWordsModel;
class EmptyStateView;
class FieldNote;
class InlineInputField;
class LazyRowList;
class WordRow;

// The Dictionary tab: "Add a Word" and "Search" editing one text, then the words newest first,
// filtered by it. The list is read once; afterwards it is what each store operation returns,
// taken into the list model as changes in place, so the rows on screen keep their state.
class DictionaryTabView : public SettingsTabPage {
    Q_OBJECT

public:
    DictionaryTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
    ~DictionaryTabView() override;

    InlineInputField* addField() const { return m_add; }
    InlineInputField* searchField() const { return m_search; }
    QStringList words() const;
    LazyRowList* list() const { return m_list; }
    // The rows that have a widget (those on screen and those holding the focus or an open
    // editor), top to bottom.
    QList<WordRow*> rows() const;
    // "Words are up to 50 characters.", shown while the typed word is longer.
    FieldNote* limitNote() const { return m_limitNote; }

    void addNewWord();
    // The share of the row the "Search" field takes: 1/3, 2/3 while it has the focus.
    qreal searchShare() const { return m_searchShare; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeRow(QWidget* parent);
    void setNewWord(const QString& text);
    void setWords(const QStringList& words);
    void showListOrEmptyState();
    void followProvider();
    void layoutFields();
    void followSearchFocus();

    SettingsStore& m_userDefaults;
    KeyTermsStore m_store;
    DictionaryWordsModel* m_model;
    DictionaryWordFilter* m_filter;
    QWidget* m_inputRow;
    InlineInputField* m_add;
    InlineInputField* m_search;
    FieldNote* m_limitNote;
    qreal m_searchShare = 1.0 / 3;
    QVariantAnimation* m_widthAnimation;
    LazyRowList* m_list;
    EmptyStateView* m_noWords;
    EmptyStateView* m_noMatches;
    QMetaObject::Connection m_focusFollower;
};

} // namespace tavrel
