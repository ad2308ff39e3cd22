#pragma once

#include "settings/settings_tab_page.h"
#include "transcription/key_terms_store.h"

class QVBoxLayout;
class QVariantAnimation;

namespace tavrel {

struct SettingsEnvironment;
class InlineInputField;
class WordRow;

// The Dictionary tab: "Add a Word" and "Search" editing one text, then the words newest first,
// filtered by it. The list is read once; afterwards it is what each store operation returns.
class DictionaryTabView : public SettingsTabPage {
    Q_OBJECT

public:
    DictionaryTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
    ~DictionaryTabView() override;

    InlineInputField* addField() const { return m_add; }
    InlineInputField* searchField() const { return m_search; }
    QStringList words() const { return m_words; }
    // The rows shown, top to bottom.
    QList<WordRow*> rows() const;

    void addNewWord();
    // The share of the row the "Search" field takes: 1/3, 2/3 while it has the focus.
    qreal searchShare() const { return m_searchShare; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setNewWord(const QString& text);
    void setWords(const QStringList& words);
    void showWords();
    void layoutFields();
    void followSearchFocus();

    SettingsStore& m_userDefaults;
    KeyTermsStore m_store;
    QStringList m_words;
    QWidget* m_inputRow;
    InlineInputField* m_add;
    InlineInputField* m_search;
    qreal m_searchShare = 1.0 / 3;
    QVariantAnimation* m_widthAnimation;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listArea;
    QMetaObject::Connection m_focusFollower;
};

} // namespace tavrel
