#pragma once

#include "core/unicode_text.h"
#include "transcription/snippet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stop_token>

namespace tavrel {

class SettingsStore;

// A usable snippet, prepared for matching.
struct ProcessedSnippet {
    QString rawKey;      // the trigger, trimmed
    QString replacement; // the replacement, trimmed, never empty
    bool fullMatch = false;
    QString normalizedKey; // never empty
    QStringList normalizedKeyCharacters;

    bool operator==(const ProcessedSnippet&) const = default;
};

// One occurrence of a trigger, in units of the normalised transcript.
struct SnippetMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    QString replacement;

    bool operator==(const SnippetMatch&) const = default;
};

// A text folded for matching: one unit per letter, mark or digit (lower-cased, without case
// or diacritics) and one space per run of blanks, with the input character each unit came from.
struct NormalizedText {
    QStringList units;
    QList<CharacterSpan> origins;

    QString joined() const { return units.join(QString()); }
};

NormalizedText normalizeForMatching(const QString& text, const QLocale& locale = QLocale());

// Trimmed, without blank replacements or triggers without letters and digits; longest
// normalised trigger first, then longest trigger as entered, then the user's order.
QList<ProcessedSnippet> processSnippets(const QList<Snippet>& snippets,
                                        const QLocale& locale = QLocale());
QList<ProcessedSnippet> loadProcessedSnippets(SettingsStore& userDefaults,
                                              const QLocale& locale = QLocale());

// Snippets in matching order, prepared once: each trigger is found by its units, so matching
// takes time in proportion to the transcript, however many snippets there are.
class SnippetMatcher {
public:
    // snippets: in matching order (processSnippets).
    explicit SnippetMatcher(const QList<ProcessedSnippet>& snippets);
    // The matcher of stored "savedSnippets" bytes, read and prepared snippet by snippet so that
    // no prepared copy of the whole list is held on the way: what a long list costs in memory.
    // Empty when the bytes do not read as a list (one unreadable element is enough); nothing
    // when stop is requested before the end.
    static std::optional<SnippetMatcher>
    fromStoredBytes(const QByteArray& stored, const QLocale& locale, std::stop_token stop = {});

    bool isEmpty() const { return m_snippetCount == 0; }
    // The matches of the snippets without the full-match flag.
    QList<SnippetMatch> findMatches(const QStringList& units) const;
    // The whole transcript replaced by the first full-match snippet whose trigger it is, else
    // the other snippets' triggers replaced where they stand.
    QString apply(const QString& text, const QLocale& locale) const;

private:
    // Where a snippet stands in matching order: the longer normalised trigger first, then the
    // longer trigger as entered, then the earlier one.
    struct Rank {
        qsizetype keyCharacters = 0;
        qsizetype rawKeyCharacters = 0;
        qsizetype index = 0;

        bool precedes(const Rank& other) const;
    };
    struct Trigger {
        QString replacement;
        Rank rank;
    };
    // A trigger's units joined with a separator that no unit holds, and joined without.
    struct Key {
        QString units;
        QString normalized;
        qsizetype unitCount = 0;
    };
    struct Triggers {
        // Joined units → the first snippet in matching order.
        QHash<QString, Trigger> byUnits;
        // The distinct trigger lengths, in units.
        QList<qsizetype> lengths;

        void add(const Key& key, const Trigger& trigger);
        QList<SnippetMatch> find(const QStringList& units) const;
    };

    SnippetMatcher() = default;
    void add(const Snippet& snippet, qsizetype index, const QLocale& locale);
    void add(const Key& key, const Trigger& trigger, bool fullMatch);

    qsizetype m_snippetCount = 0;
    // Normalised trigger → the first full-match snippet with it.
    QHash<QString, Trigger> m_fullMatches;
    Triggers m_partial;
};

// The matcher of these stored "savedSnippets" bytes, prepared again only when they (or the
// locale) changed since it was last prepared. While another thread prepares the same bytes, it
// waits for that preparation rather than doing it twice. Nothing only when stop is requested
// before it is ready. Safe from any thread.
std::shared_ptr<const SnippetMatcher> snippetMatcherFor(const std::optional<QByteArray>& stored,
                                                        const QLocale& locale = QLocale(),
                                                        std::stop_token stop = {});
// The matcher of the snippets stored now.
std::shared_ptr<const SnippetMatcher> storedSnippetMatcher(SettingsStore& userDefaults,
                                                           const QLocale& locale = QLocale());

bool keyMatches(const QStringList& units, qsizetype position, const QStringList& keyCharacters);
// Whole words only: the span starts and ends at the text's ends or at a space.
bool isWordBoundary(const QStringList& units, qsizetype start, qsizetype end);
// Earliest match first; at one position the first snippet in matching order; no overlaps.
QList<SnippetMatch> findSnippetMatches(const QStringList& units,
                                       const QList<ProcessedSnippet>& snippets);

// The transcript with the stored snippets applied; the text unchanged when none applies.
QString applySnippets(const QString& text, SettingsStore& userDefaults,
                      const QLocale& locale = QLocale());

} // namespace tavrel
