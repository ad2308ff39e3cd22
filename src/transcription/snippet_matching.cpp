#include "transcription/snippet_matching.h"

#include "core/settings_store.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace tavrel {

namespace {

const QString space = QStringLiteral(" ");
// No unit holds it: normalisation drops control characters.
const QChar unitSeparator(u'\0');

QString joinedUnits(const QStringList& units, qsizetype from = 0, qsizetype to = -1) {
    if (to < 0)
        to = units.size();
    QString joined;
    for (qsizetype i = from; i < to; ++i) {
        joined += units.at(i);
        joined += unitSeparator;
    }
    return joined;
}

// Folding and lower-casing leave an ASCII character ASCII, lower-case, in every locale; only
// the capital I differs (Turkic locales fold it to a dotless i).
std::optional<QString> foldedAscii(const QString& character) {
    if (character.size() != 1 || character.at(0).unicode() >= 0x80 || character.at(0) == u'I')
        return std::nullopt;
    return QString(character.at(0).toLower());
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// In ASCII text every code unit is a character of its own, but for a carriage return followed
// by a line feed; the common case skips the costly character breaking.
QList<CharacterSpan> spansOf(const QString& text) {
    if (!isAscii(text))
        return characterSpans(text);
    QList<CharacterSpan> spans;
    spans.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end =
            text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n' ? i + 2 : i + 1;
        spans.append({i, end});
        i = end - 1;
    }
    return spans;
}

qsizetype countOf(const QString& text) {
    return spansOf(text).size();
}

void appendFolded(NormalizedText& normalized, const QString& character, CharacterSpan origin,
                  bool& afterSeparator, const QLocale& locale) {
    const std::optional<QString> ascii = foldedAscii(character);
    const QString folded = ascii ? *ascii : foldedCaseAndDiacritics(character, locale);
    for (const char32_t codePoint : folded.toUcs4()) {
        if (isAlphanumeric(codePoint)) {
            normalized.units.append(codePoint < 0x80 && codePoint != U'I'
                                        ? QString(QChar(codePoint).toLower())
                                        : lowercased(QString::fromUcs4(&codePoint, 1), locale));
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
    for (const CharacterSpan& span : spansOf(text))
        appendFolded(normalized, text.mid(span.start, span.end - span.start), span, afterSeparator,
                     locale);
    while (!normalized.units.isEmpty() && normalized.units.constLast() == space) {
        normalized.units.removeLast();
        normalized.origins.removeLast();
    }
    return normalized;
}

QList<ProcessedSnippet> processSnippets(const QList<Snippet>& snippets, const QLocale& locale) {
    struct Ordered {
        ProcessedSnippet snippet;
        qsizetype keyCharacters;
        qsizetype rawKeyCharacters;
    };
    QList<Ordered> ordered;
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
        const qsizetype keyCharacters = countOf(prepared.normalizedKey);
        const qsizetype rawKeyCharacters = countOf(prepared.rawKey);
        ordered.append({std::move(prepared), keyCharacters, rawKeyCharacters});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
        if (a.keyCharacters != b.keyCharacters)
            return a.keyCharacters > b.keyCharacters;
        return a.rawKeyCharacters > b.rawKeyCharacters;
    });
    QList<ProcessedSnippet> processed;
    processed.reserve(ordered.size());
    for (Ordered& entry : ordered)
        processed.append(std::move(entry.snippet));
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
    QList<ProcessedSnippet> anywhere = snippets;
    for (ProcessedSnippet& snippet : anywhere)
        snippet.fullMatch = false;
    return SnippetMatcher(anywhere).findMatches(units);
}

void SnippetMatcher::Triggers::add(const ProcessedSnippet& snippet) {
    const QString key = joinedUnits(snippet.normalizedKeyCharacters);
    if (firstByUnits.contains(key))
        return;
    firstByUnits.insert(key, replacements.size());
    replacements.append(snippet.replacement);
    const qsizetype length = snippet.normalizedKeyCharacters.size();
    if (const auto at = std::lower_bound(lengths.begin(), lengths.end(), length);
        at == lengths.end() || *at != length)
        lengths.insert(at, length);
}

// Only a whole-word span can match, so only spans from a word's start to a later word's end are
// looked up, and only those as long as some trigger. At one position the snippet earliest in
// matching order wins, as when every snippet is tried in turn.
QList<SnippetMatch> SnippetMatcher::Triggers::find(const QStringList& units) const {
    QList<SnippetMatch> matches;
    if (replacements.isEmpty())
        return matches;
    qsizetype position = 0;
    while (position < units.size()) {
        qsizetype best = -1;
        qsizetype bestEnd = 0;
        if (position == 0 || units.at(position - 1) == space) {
            for (const qsizetype length : lengths) {
                const qsizetype end = position + length;
                if (end > units.size())
                    break;
                if (!isWordBoundary(units, position, end))
                    continue;
                const auto found = firstByUnits.constFind(joinedUnits(units, position, end));
                if (found != firstByUnits.cend() && (best < 0 || *found < best)) {
                    best = *found;
                    bestEnd = end;
                }
            }
        }
        if (best < 0) {
            ++position;
            continue;
        }
        matches.append({position, bestEnd, replacements.at(best)});
        position = bestEnd;
    }
    return matches;
}

SnippetMatcher::SnippetMatcher(const QList<ProcessedSnippet>& snippets)
    : m_snippetCount(snippets.size()) {
    for (const ProcessedSnippet& snippet : snippets) {
        if (!snippet.fullMatch)
            m_partial.add(snippet);
        else if (!m_fullMatches.contains(snippet.normalizedKey))
            m_fullMatches.insert(snippet.normalizedKey, snippet.replacement);
    }
}

QList<SnippetMatch> SnippetMatcher::findMatches(const QStringList& units) const {
    return m_partial.find(units);
}

QString SnippetMatcher::apply(const QString& text, const QLocale& locale) const {
    if (isEmpty())
        return text;
    const NormalizedText normalized = normalizeForMatching(text, locale);
    if (normalized.units.isEmpty())
        return text;
    if (const auto whole = m_fullMatches.constFind(normalized.joined());
        whole != m_fullMatches.cend())
        return *whole;

    const QList<SnippetMatch> matches = m_partial.find(normalized.units);
    QString result = text;
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const qsizetype from = normalized.origins.at(match->start).start;
        const qsizetype to = normalized.origins.at(match->end - 1).end;
        result.replace(from, to - from, match->replacement);
    }
    return result;
}

std::shared_ptr<const SnippetMatcher> snippetMatcherFor(const std::optional<QByteArray>& stored,
                                                        const QLocale& locale) {
    struct Prepared {
        std::optional<QByteArray> stored;
        QString localeName;
        std::shared_ptr<const SnippetMatcher> matcher;
    };
    static std::mutex mutex;
    static Prepared prepared;
    const std::lock_guard lock(mutex);
    if (!prepared.matcher || prepared.stored != stored || prepared.localeName != locale.name()) {
        const auto snippets =
            stored ? UserDefaultsCodableStore<QList<Snippet>>::decode(*stored) : std::nullopt;
        prepared.matcher = std::make_shared<const SnippetMatcher>(
            processSnippets(snippets.value_or(QList<Snippet>()), locale));
        prepared.stored = stored;
        prepared.localeName = locale.name();
    }
    return prepared.matcher;
}

std::shared_ptr<const SnippetMatcher> storedSnippetMatcher(SettingsStore& userDefaults,
                                                           const QLocale& locale) {
    return snippetMatcherFor(userDefaults.data(snippetStore(userDefaults).key()), locale);
}

QString applySnippets(const QString& text, SettingsStore& userDefaults, const QLocale& locale) {
    return storedSnippetMatcher(userDefaults, locale)->apply(text, locale);
}

} // namespace tavrel
