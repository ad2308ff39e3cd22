#include "settings/dictionary/dictionary_tab_view.h"

#include "core/settings_store.h"
#include "core/unicode_text.h"
#include "settings/dictionary/dictionary_word_filter.h"
#include "settings/dictionary/dictionary_words_model.h"
#include "settings/dictionary/word_row.h"
#include "settings/settings_environment.h"
#include "transcription/transcription_provider.h"
#include "widgets/empty_state_view.h"
#include "widgets/field_note.h"
#include "widgets/inline_input_field.h"
#include "widgets/lazy_row_list.h"

#include <QApplication>
#include <QEasingCurve>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrel {

namespace {

constexpr int inputRowHeight = 32;
constexpr int fieldSpacing = 10;
constexpr int searchFocusMilliseconds = 180;

const QString providerKey = QStringLiteral("transcription.provider");

void bindWordRow(QWidget* widget, const QModelIndex& index) {
    auto* row = static_cast<WordRow*>(widget);
    row->setWord(index.data().toString());
    const QVariant reason = index.data(DictionaryWordsModel::ignoredReasonRole);
    row->setIgnoredReason(reason.isValid() ? std::optional(reason.toString()) : std::nullopt);
}

} // namespace

DictionaryTabView::DictionaryTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent), m_userDefaults(environment.userDefaults),
      m_store(environment.userDefaults), m_model(new DictionaryWordsModel(this)),
      m_filter(new DictionaryWordFilter(QLocale(), this)), m_inputRow(new QWidget(this)),
      m_add(new InlineInputField(QStringLiteral("Add a Word"),
                                 {.style = TavrelInputFieldStyle::light}, m_inputRow)),
      m_search(new InlineInputField(
          QStringLiteral("Search"),
          {.systemImage = QStringLiteral("magnifyingglass"), .style = TavrelInputFieldStyle::light},
          m_inputRow)),
      m_limitNote(new FieldNote(wordLimitText(), this)),
      m_widthAnimation(new QVariantAnimation(this)),
      m_list(new LazyRowList(
          m_filter, [this](QWidget* parent) { return makeRow(parent); }, bindWordRow, this)),
      m_noWords(new EmptyStateView(
          QStringLiteral("No words yet"), QStringLiteral("text.book.closed"),
          QStringLiteral("Add names, tools, or jargon you want to transcribe accurately."), this)),
      m_noMatches(new EmptyStateView(QStringLiteral("No matches"),
                                     QStringLiteral("magnifyingglass"),
                                     QStringLiteral("Try another search term."), this)) {
    setObjectName(QStringLiteral("dictionaryTab"));
    m_add->setObjectName(QStringLiteral("addWordField"));
    m_search->setObjectName(QStringLiteral("searchWordField"));
    m_list->setObjectName(QStringLiteral("wordList"));
    m_list->setAccessibleName(QStringLiteral("Words"));
    m_inputRow->setFixedHeight(inputRowHeight);
    m_inputRow->installEventFilter(this);
    cards()->setSpacing(10);
    cards()->addWidget(m_inputRow);
    cards()->addWidget(m_limitNote);
    cards()->addWidget(m_list, 1);
    cards()->addWidget(m_noWords, 1);
    cards()->addWidget(m_noMatches, 1);
    fillHeight();

    followProvider();
    m_model->setWords(
        KeyTermsStore::normalizedWords(m_store.store().load().value_or(QStringList{})));
    m_filter->setSourceModel(m_model);

    m_widthAnimation->setDuration(searchFocusMilliseconds);
    m_widthAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_searchShare = v.toReal();
        layoutFields();
    });
    for (InlineInputField* field : {m_add, m_search}) {
        connect(field, &InlineInputField::textEdited, this, &DictionaryTabView::setNewWord);
        connect(field, &InlineInputField::submitted, this, &DictionaryTabView::addNewWord);
    }
    m_focusFollower =
        connect(qApp, &QApplication::focusChanged, this, &DictionaryTabView::followSearchFocus);
    connect(&m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == providerKey)
            followProvider();
    });
    showListOrEmptyState();
}

// Hidden while whole: closing the window this view may be takes the focus from an open row
// edit, which commits it into the view. Focus moves again while the fields are destroyed; the
// view must no longer follow it by then.
DictionaryTabView::~DictionaryTabView() {
    hide();
    disconnect(m_focusFollower);
}

QStringList DictionaryTabView::words() const {
    return m_model->words();
}

QList<WordRow*> DictionaryTabView::rows() const {
    return m_list->rowWidgetsAs<WordRow>();
}

QWidget* DictionaryTabView::makeRow(QWidget* parent) {
    auto* row = new WordRow(parent);
    connect(row, &WordRow::rename, this, [this](const QString& old, const QString& renamed) {
        if (const auto words = m_store.renameWord(old, renamed))
            setWords(*words);
    });
    connect(row, &WordRow::remove, this,
            [this](const QString& word) { setWords(m_store.removeWord(word)); });
    return row;
}

void DictionaryTabView::setNewWord(const QString& text) {
    m_add->setText(text);
    m_search->setText(text);
    m_limitNote->setVisible(KeyTermsStore::isTooLong(text));
    m_filter->setQuery(text);
    showListOrEmptyState();
}

// A word over the limit stays in the field, with the line that says why.
void DictionaryTabView::addNewWord() {
    const QString word = trimmedWhitespaceAndNewlines(m_add->text());
    if (word.isEmpty() || KeyTermsStore::isTooLong(word))
        return;
    setWords(m_store.addWord(word));
    setNewWord(QString());
}

void DictionaryTabView::setWords(const QStringList& words) {
    m_model->setWords(words);
    showListOrEmptyState();
}

void DictionaryTabView::showListOrEmptyState() {
    const bool noWords = m_model->rowCount() == 0;
    const bool noMatches = !noWords && m_filter->rowCount() == 0;
    m_noWords->setVisible(noWords);
    m_noMatches->setVisible(noMatches);
    m_list->setVisible(!noWords && !noMatches);
}

void DictionaryTabView::followProvider() {
    m_model->setProvider(transcriptionProviderFromRawValue(
        m_userDefaults.stringValue(providerKey, QStringLiteral("scribe_v2"))));
}

bool DictionaryTabView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_inputRow && event->type() == QEvent::Resize)
        layoutFields();
    return SettingsTabPage::eventFilter(watched, event);
}

void DictionaryTabView::layoutFields() {
    const int available = std::max(0, m_inputRow->width() - fieldSpacing);
    const int search = qRound(available * m_searchShare);
    m_add->setGeometry(0, 0, available - search, inputRowHeight);
    m_search->setGeometry(available - search + fieldSpacing, 0, search, inputRowHeight);
}

void DictionaryTabView::followSearchFocus() {
    const QWidget* focus = QApplication::focusWidget();
    const qreal target = focus && m_search->isAncestorOf(focus) ? 2.0 / 3 : 1.0 / 3;
    if (qFuzzyCompare(target, m_searchShare) ||
        (m_widthAnimation->state() == QAbstractAnimation::Running &&
         qFuzzyCompare(target, m_widthAnimation->endValue().toReal())))
        return;
    m_widthAnimation->stop();
    m_widthAnimation->setStartValue(m_searchShare);
    m_widthAnimation->setEndValue(target);
    m_widthAnimation->start();
}

} // namespace tavrel
