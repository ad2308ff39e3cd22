#include "transcription/snippet_matching.h"

#include "core/settings_store.h"

#include <algorithm>

namespace tavrel {

namespace {

const QString space = QStringLiteral(" ");

void appendFolded(NormalizedText& normalized, const QString& character, CharacterSpan origin,
                  bool& afterSeparator, const QLocale& locale) {
    for (const char32_t codePoint : foldedCaseAndDiacritics(character, locale).toUcs4()) {
        if (isAlphanumeric(codePoint)) {
            normalized.units.append(lowercased(QString::fromUcs4(&codePoint, 1), locale));
            normalized.origins.append(origin);
            afterSeparator = false;
        } else if (isWhitespaceOrNewline(codePoint) && !afterSeparator) {
            normalized.units.append(space);
            normalized.origins.append(origin);
            afterSeparator = true;
        }
    }
}

} // namespace

NormalizedText normalizeForMatching(const QString& text, const QLocale& locale) {
    NormalizedText normalized;
    bool afterSeparator = true;
    for (const CharacterSpan& span : characterSpans(text))
        appendFolded(normalized, text.mid(span.start, span.end - span.start), span, afterSeparator,
                     locale);
    while (!normalized.units.isEmpty() && normalized.units.constLast() == space) {
        normalized.units.removeLast();
        normalized.origins.removeLast();
    }
    return normalized;
}

QList<ProcessedSnippet> processSnippets(const QList<Snippet>& snippets, const QLocale& locale) {
    QList<ProcessedSnippet> processed;
    for (const Snippet& snippet : snippets) {
        ProcessedSnippet prepared;
        prepared.rawKey = trimmedWhitespaceAndNewlines(snippet.key);
        prepared.replacement = trimmedWhitespaceAndNewlines(snippet.value);
        prepared.fullMatch = snippet.fullMatch;
        if (prepared.replacement.isEmpty())
            continue;
        prepared.normalizedKeyCharacters = normalizeForMatching(prepared.rawKey, locale).units;
        prepared.normalizedKey = prepared.normalizedKeyCharacters.join(QString());
        if (prepared.normalizedKey.isEmpty())
            continue;
        processed.append(prepared);
    }
    std::stable_sort(processed.begin(), processed.end(),
                     [](const ProcessedSnippet& a, const ProcessedSnippet& b) {
                         const qsizetype aKey = characterCount(a.normalizedKey);
                         const qsizetype bKey = characterCount(b.normalizedKey);
                         if (aKey != bKey)
                             return aKey > bKey;
                         return characterCount(a.rawKey) > characterCount(b.rawKey);
                     });
    return processed;
}

QList<ProcessedSnippet> loadProcessedSnippets(SettingsStore& userDefaults, const QLocale& locale) {
    return processSnippets(snippetStore(userDefaults).load().value_or(QList<Snippet>()), locale);
}

bool keyMatches(const QStringList& units, qsizetype position, const QStringList& keyCharacters) {
    if (position < 0 || position + keyCharacters.size() > units.size())
        return false;
    return std::equal(keyCharacters.begin(), keyCharacters.end(), units.begin() + position);
}

bool isWordBoundary(const QStringList& units, qsizetype start, qsizetype end) {
    const bool startsWord = start == 0 || units.at(start - 1) == space;
    const bool endsWord = end == units.size() || units.at(end) == space;
    return startsWord && endsWord;
}

QList<SnippetMatch> findSnippetMatches(const QStringList& units,
                                       const QList<ProcessedSnippet>& snippets) {
    QList<SnippetMatch> matches;
    qsizetype position = 0;
    while (position < units.size()) {
        const auto matching =
            std::find_if(snippets.begin(), snippets.end(), [&](const ProcessedSnippet& snippet) {
                const qsizetype end = position + snippet.normalizedKeyCharacters.size();
                return keyMatches(units, position, snippet.normalizedKeyCharacters) &&
                       isWordBoundary(units, position, end);
            });
        if (matching == snippets.end()) {
            ++position;
            continue;
        }
        const qsizetype end = position + matching->normalizedKeyCharacters.size();
        matches.append({position, end, matching->replacement});
        position = end;
    }
    return matches;
}

QString applySnippets(const QString& text, SettingsStore& userDefaults, const QLocale& locale) {
    const QList<ProcessedSnippet> snippets = loadProcessedSnippets(userDefaults, locale);
    if (snippets.isEmpty())
        return text;
    const NormalizedText normalized = normalizeForMatching(text, locale);
    if (normalized.units.isEmpty())
        return text;

    const QString whole = normalized.joined();
    for (const ProcessedSnippet& snippet : snippets)
        if (snippet.fullMatch && snippet.normalizedKey == whole)
            return snippet.replacement;

    QList<ProcessedSnippet> partial;
    std::copy_if(snippets.begin(), snippets.end(), std::back_inserter(partial),
                 [](const ProcessedSnippet& snippet) { return !snippet.fullMatch; });
    const QList<SnippetMatch> matches = findSnippetMatches(normalized.units, partial);

    QString result = text;
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const qsizetype from = normalized.origins.at(match->start).start;
        const qsizetype to = normalized.origins.at(match->end - 1).end;
        result.replace(from, to - from, match->replacement);
    }
    return result;
}

} // namespace tavrel
