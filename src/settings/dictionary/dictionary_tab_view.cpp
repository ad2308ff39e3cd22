#include "settings/dictionary/dictionary_tab_view.h"

#include "core/settings_store.h"
#include "core/unicode_text.h"
#include "settings/dictionary/dictionary_word_filter.h"
#include "settings/dictionary/word_row.h"
#include "settings/settings_environment.h"
#include "transcription/transcription_provider.h"
#include "widgets/empty_state_view.h"
#include "widgets/inline_input_field.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrel {

namespace {

constexpr int inputRowHeight = 32;
constexpr int fieldSpacing = 10;
constexpr int searchFocusMilliseconds = 180;

const QString providerKey = QStringLiteral("transcription.provider");

std::optional<QString> ignoredReasonFor(const QString& word, const SettingsStore& userDefaults) {
    const auto provider = transcriptionProviderFromRawValue(
        userDefaults.stringValue(providerKey, QStringLiteral("scribe_v2")));
    if (!provider)
        return std::nullopt;
    return ignoredReason(*provider, word);
}

} // namespace

DictionaryTabView::DictionaryTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent), m_userDefaults(environment.userDefaults),
      m_store(environment.userDefaults),
      m_words(KeyTermsStore::normalizedWords(m_store.store().load().value_or(QStringList{}))),
      m_inputRow(new QWidget(this)),
      m_add(new InlineInputField(QStringLiteral("Add a Word"),
                                 {.style = TavrelInputFieldStyle::light}, m_inputRow)),
      m_search(new InlineInputField(
          QStringLiteral("Search"),
          {.systemImage = QStringLiteral("magnifyingglass"), .style = TavrelInputFieldStyle::light},
          m_inputRow)),
      m_widthAnimation(new QVariantAnimation(this)), m_listArea(new QVBoxLayout) {
    setObjectName(QStringLiteral("dictionaryTab"));
    m_add->setObjectName(QStringLiteral("addWordField"));
    m_search->setObjectName(QStringLiteral("searchWordField"));
    m_inputRow->setFixedHeight(inputRowHeight);
    m_inputRow->installEventFilter(this);
    cards()->setSpacing(10);
    cards()->addWidget(m_inputRow);
    cards()->addLayout(m_listArea, 1);
    fillHeight();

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
            showWords();
    });
    showWords();
}

// Focus moves while the fields are destroyed; the view must no longer follow it by then.
DictionaryTabView::~DictionaryTabView() {
    disconnect(m_focusFollower);
}

QList<WordRow*> DictionaryTabView::rows() const {
    return m_list ? m_list->findChildren<WordRow*>() : QList<WordRow*>{};
}

void DictionaryTabView::setNewWord(const QString& text) {
    m_add->setText(text);
    m_search->setText(text);
    showWords();
}

void DictionaryTabView::addNewWord() {
    const QString word = trimmedWhitespaceAndNewlines(m_add->text());
    if (word.isEmpty())
        return;
    m_words = m_store.addWord(word);
    setNewWord(QString());
}

void DictionaryTabView::setWords(const QStringList& words) {
    m_words = words;
    showWords();
}

void DictionaryTabView::showWords() {
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    const QStringList shown = filteredWords(m_words, m_add->text());
    if (m_words.isEmpty() || shown.isEmpty()) {
        m_list = m_words.isEmpty()
                     ? new EmptyStateView(QStringLiteral("No words yet"),
                                          QStringLiteral("text.book.closed"),
                                          QStringLiteral("Add names, tools, or jargon you want "
                                                         "to transcribe accurately."),
                                          this)
                     : new EmptyStateView(QStringLiteral("No matches"),
                                          QStringLiteral("magnifyingglass"),
                                          QStringLiteral("Try another search term."), this);
        m_listArea->addWidget(m_list);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("wordList"));
    scroll->setAccessibleName(QStringLiteral("Words"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 2, 0, 2);
    stack->setSpacing(8);
    for (auto word = shown.crbegin(); word != shown.crend(); ++word) {
        auto* row = new WordRow(*word, ignoredReasonFor(*word, m_userDefaults), content);
        connect(row, &WordRow::rename, this, [this](const QString& old, const QString& renamed) {
            if (const auto words = m_store.renameWord(old, renamed))
                setWords(*words);
            else
                showWords();
        });
        connect(row, &WordRow::remove, this,
                [this](const QString& word) { setWords(m_store.removeWord(word)); });
        stack->addWidget(row);
    }
    stack->addStretch();
    scroll->setWidget(content);
    m_list = scroll;
    m_listArea->addWidget(m_list);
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
