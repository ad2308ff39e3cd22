#include "settings/dictionary/dictionary_word_filter.h"

#include "core/unicode_text.h"

namespace tavrel {

namespace {

QString folded(const QString& text, const QLocale& locale) {
    QString result;
    for (const CharacterSpan& span : characterSpans(text))
        result += foldedCaseAndDiacritics(text.mid(span.start, span.end - span.start), locale);
    return result;
}

} // namespace

QStringList filteredWords(const QStringList& words, const QString& query, const QLocale& locale) {
    const QString trimmed = trimmedWhitespaceAndNewlines(query);
    if (trimmed.isEmpty())
        return words;
    const QString needle = folded(trimmed, locale);
    QStringList kept;
    for (const QString& word : words) {
        if (folded(word, locale).contains(needle))
            kept << word;
    }
    return kept;
}

} // namespace tavrel
