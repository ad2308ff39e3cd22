#include "settings/dictionary/dictionary_word_filter.h"

#include "core/unicode_text.h"

#include <algorithm>

namespace tavrel {

DictionaryWordFilter::DictionaryWordFilter(const QLocale& locale, QObject* parent)
    : QSortFilterProxyModel(parent), m_locale(locale),
      m_foldedCapitalI(foldedCaseAndDiacritics(QStringLiteral("I"), locale)) {}

void DictionaryWordFilter::setQuery(const QString& query) {
    const QString needle = folded(trimmedWhitespaceAndNewlines(query));
    if (needle == m_needle)
        return;
    m_needle = needle;
    invalidateFilter();
}

bool DictionaryWordFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_needle.isEmpty())
        return true;
    const QString word = sourceModel()->index(sourceRow, 0, sourceParent).data().toString();
    return foldedWord(word).contains(m_needle);
}

const QString& DictionaryWordFilter::foldedWord(const QString& word) const {
    auto found = m_foldedWords.find(word);
    if (found == m_foldedWords.end())
        found = m_foldedWords.insert(word, folded(word));
    return *found;
}

// Character by character; ASCII takes a short way (only its capital letters change, and the
// capital I by the locale: dotless in Turkish).
QString DictionaryWordFilter::folded(const QString& text) const {
    const bool ascii =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    QString result;
    if (ascii) {
        result.reserve(text.size());
        for (const QChar c : text) {
            if (c == QLatin1Char('I'))
                result += m_foldedCapitalI;
            else
                result += c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c.toLower() : c;
        }
        return result;
    }
    for (const CharacterSpan& span : characterSpans(text))
        result += foldedCaseAndDiacritics(text.mid(span.start, span.end - span.start), m_locale);
    return result;
}

} // namespace tavrel
