#include "transcription/snippet_matching.h"

#include "core/settings_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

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
    return isAscii(text) ? spansOf(text).size() : characterCount(text);
}

// Folding and lower-casing leave an ASCII character ASCII, lower-case, in every locale; only
// the capital I differs (Turkic locales fold it to a dotless i).
bool foldsAsAscii(QStringView character) {
    return character.size() == 1 && character.at(0).unicode() < 0x80 && character.at(0) != u'I';
}

// Gives unit(text, origin) for every unit of text's normalised form in order: one per letter,
// mark or digit, folded and lower-cased, and one space per run of blanks, none at either end.
template <typename Unit> void forEachUnit(const QString& text, const QLocale& locale, Unit&& unit) {
    bool afterSeparator = true;
    // A space is given only once a letter follows it.
    std::optional<CharacterSpan> pendingSpace;
    const auto letter = [&](QStringView folded, CharacterSpan origin) {
        if (pendingSpace)
            unit(QStringView(space), *pendingSpace);
        pendingSpace.reset();
        unit(folded, origin);
        afterSeparator = false;
    };
    const auto blank = [&](CharacterSpan origin) {
        if (!afterSeparator)
            pendingSpace = origin;
        afterSeparator = true;
    };
    for (const CharacterSpan& span : spansOf(text)) {
        const QStringView character = QStringView(text).mid(span.start, span.end - span.start);
        if (foldsAsAscii(character)) {
            const QChar lower = character.at(0).toLower();
            if (lower.isLetterOrNumber())
                letter(QStringView(&lower, 1), span);
            else if (isWhitespaceOrNewline(lower.unicode()))
                blank(span);
            continue;
        }
        const QString folded = foldedCaseAndDiacritics(character.toString(), locale);
        for (const char32_t codePoint : folded.toUcs4()) {
            if (isAlphanumeric(codePoint))
                letter(codePoint < 0x80 && codePoint != U'I'
                           ? QString(QChar(codePoint).toLower())
                           : lowercased(QString::fromUcs4(&codePoint, 1), locale),
                       span);
            else if (isWhitespaceOrNewline(codePoint))
                blank(span);
        }
    }
}

} // namespace

NormalizedText normalizeForMatching(const QString& text, const QLocale& locale) {
    NormalizedText normalized;
    forEachUnit(text, locale, [&normalized](QStringView unit, CharacterSpan origin) {
        normalized.units.append(unit.toString());
        normalized.origins.append(origin);
    });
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

bool SnippetMatcher::Rank::precedes(const Rank& other) const {
    if (keyCharacters != other.keyCharacters)
        return keyCharacters > other.keyCharacters;
    if (rawKeyCharacters != other.rawKeyCharacters)
        return rawKeyCharacters > other.rawKeyCharacters;
    return index < other.index;
}

namespace {

template <typename Trigger>
void keepFirst(QHash<QString, Trigger>& triggers, const QString& key, const Trigger& trigger) {
    const auto found = triggers.find(key);
    if (found == triggers.end())
        triggers.insert(key, trigger);
    else if (trigger.rank.precedes(found->rank))
        *found = trigger;
}

} // namespace

void SnippetMatcher::Triggers::add(const Key& key, const Trigger& trigger) {
    keepFirst(byUnits, key.units, trigger);
    if (const auto at = std::lower_bound(lengths.begin(), lengths.end(), key.unitCount);
        at == lengths.end() || *at != key.unitCount)
        lengths.insert(at, key.unitCount);
}

// Only a whole-word span can match, so only spans from a word's start to a later word's end are
// looked up, and only those as long as some trigger. At one position the snippet earliest in
// matching order wins, as when every snippet is tried in turn.
QList<SnippetMatch> SnippetMatcher::Triggers::find(const QStringList& units) const {
    QList<SnippetMatch> matches;
    if (byUnits.isEmpty())
        return matches;
    qsizetype position = 0;
    while (position < units.size()) {
        const Trigger* best = nullptr;
        qsizetype bestEnd = 0;
        if (position == 0 || units.at(position - 1) == space) {
            for (const qsizetype length : lengths) {
                const qsizetype end = position + length;
                if (end > units.size())
                    break;
                if (!isWordBoundary(units, position, end))
                    continue;
                const auto found = byUnits.constFind(joinedUnits(units, position, end));
                if (found != byUnits.cend() && (!best || found->rank.precedes(best->rank))) {
                    best = &*found;
                    bestEnd = end;
                }
            }
        }
        if (!best) {
            ++position;
            continue;
        }
        matches.append({position, bestEnd, best->replacement});
        position = bestEnd;
    }
    return matches;
}

SnippetMatcher::SnippetMatcher(const QList<ProcessedSnippet>& snippets) {
    for (qsizetype i = 0; i < snippets.size(); ++i) {
        const ProcessedSnippet& snippet = snippets.at(i);
        const Key key{joinedUnits(snippet.normalizedKeyCharacters), snippet.normalizedKey,
                      snippet.normalizedKeyCharacters.size()};
        // Already in matching order: the position alone ranks it.
        add(key, {snippet.replacement, {.index = i}}, snippet.fullMatch);
    }
}

std::optional<SnippetMatcher> SnippetMatcher::fromStoredBytes(const QByteArray& stored,
                                                              const QLocale& locale,
                                                              std::stop_token stop) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return SnippetMatcher();
    SnippetMatcher matcher;
    qsizetype index = 0;
    for (const QJsonValue& element : document.array()) {
        if (stop.stop_requested())
            return std::nullopt;
        const std::optional<Snippet> snippet = JsonCoding<Snippet>::decode(element);
        if (!snippet)
            return SnippetMatcher();
        matcher.add(*snippet, index++, locale);
    }
    return matcher;
}

void SnippetMatcher::add(const Snippet& snippet, qsizetype index, const QLocale& locale) {
    const QString replacement = trimmedWhitespaceAndNewlines(snippet.value);
    if (replacement.isEmpty())
        return;
    const QString rawKey = trimmedWhitespaceAndNewlines(snippet.key);
    Key key;
    forEachUnit(rawKey, locale, [&key](QStringView unit, CharacterSpan) {
        key.units += unit;
        key.units += unitSeparator;
        key.normalized += unit;
        ++key.unitCount;
    });
    if (key.unitCount == 0)
        return;
    add(key, {replacement, {countOf(key.normalized), countOf(rawKey), index}}, snippet.fullMatch);
}

void SnippetMatcher::add(const Key& key, const Trigger& trigger, bool fullMatch) {
    ++m_snippetCount;
    if (fullMatch)
        keepFirst(m_fullMatches, key.normalized, trigger);
    else
        m_partial.add(key, trigger);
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
        return whole->replacement;

    const QList<SnippetMatch> matches = m_partial.find(normalized.units);
    QString result = text;
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const qsizetype from = normalized.origins.at(match->start).start;
        const qsizetype to = normalized.origins.at(match->end - 1).end;
        result.replace(from, to - from, match->replacement);
    }
    return result;
}

namespace {

// The one matcher last prepared, and the lists being prepared now, for every thread.
class PreparedMatchers {
public:
    // Never destroyed: a preparation may still run while the process ends.
    static PreparedMatchers& shared() {
        static auto* matchers = new PreparedMatchers;
        return *matchers;
    }

    std::shared_ptr<const SnippetMatcher> matcherFor(const std::optional<QByteArray>& stored,
                                                     const QLocale& locale, std::stop_token stop) {
        const Key key{stored, locale.name()};
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait(lock, stop, [&] { return !isPreparing(key); }))
            return nullptr;
        if (m_ready && m_readyKey == key)
            return m_ready;
        m_preparing.push_back(key);
        lock.unlock();
        std::shared_ptr<const SnippetMatcher> prepared = prepare(stored, locale, stop);
        lock.lock();
        m_preparing.erase(std::find(m_preparing.begin(), m_preparing.end(), key));
        if (prepared) {
            m_ready = prepared;
            m_readyKey = key;
        }
        m_changed.notify_all();
        return prepared;
    }

private:
    struct Key {
        std::optional<QByteArray> stored;
        QString localeName;

        bool operator==(const Key& other) const {
            return localeName == other.localeName && sameBytes(stored, other.stored);
        }
    };

    // The bytes read from the settings are shared with the ones prepared: most comparisons end
    // at their address, not after reading megabytes.
    static bool sameBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b) {
        if (!a || !b)
            return a.has_value() == b.has_value();
        return (a->constData() == b->constData() && a->size() == b->size()) || *a == *b;
    }

    static std::shared_ptr<const SnippetMatcher>
    prepare(const std::optional<QByteArray>& stored, const QLocale& locale, std::stop_token stop) {
        std::optional<SnippetMatcher> matcher =
            SnippetMatcher::fromStoredBytes(stored.value_or(QByteArray()), locale, stop);
        if (!matcher)
            return nullptr;
        return std::make_shared<const SnippetMatcher>(std::move(*matcher));
    }

    bool isPreparing(const Key& key) const {
        return std::find(m_preparing.begin(), m_preparing.end(), key) != m_preparing.end();
    }

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::shared_ptr<const SnippetMatcher> m_ready;
    Key m_readyKey;
    std::vector<Key> m_preparing;
};

} // namespace

std::shared_ptr<const SnippetMatcher> snippetMatcherFor(const std::optional<QByteArray>& stored,
                                                        const QLocale& locale,
                                                        std::stop_token stop) {
    return PreparedMatchers::shared().matcherFor(stored, locale, std::move(stop));
}

std::shared_ptr<const SnippetMatcher> storedSnippetMatcher(SettingsStore& userDefaults,
                                                           const QLocale& locale) {
    return snippetMatcherFor(userDefaults.data(snippetStore(userDefaults).key()), locale);
}

QString applySnippets(const QString& text, SettingsStore& userDefaults, const QLocale& locale) {
    return storedSnippetMatcher(userDefaults, locale)->apply(text, locale);
}

} // namespace tavrel
