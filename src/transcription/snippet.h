#pragma once

#include "core/user_defaults_codable_store.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace tavrel {

// A text replacement: a dictated trigger ("key") becomes its replacement ("value"); a
// full-match snippet applies only when the whole transcript is the trigger.
struct Snippet {
    // The longest trigger and replacement the Snippets tab stores, in user-perceived characters:
    // a trigger is a phrase said in one breath, a replacement at most a long paragraph.
    static constexpr qsizetype maximumKeyLength = 100;
    static constexpr qsizetype maximumValueLength = 2000;

    QString key;
    QString value;
    bool fullMatch = false;

    bool operator==(const Snippet&) const = default;
};

inline size_t qHash(const Snippet& snippet, size_t seed = 0) {
    return qHashMulti(seed, snippet.key, snippet.value, snippet.fullMatch);
}

// The snippets, in the user's order, as a JSON array under "savedSnippets".
UserDefaultsCodableStore<QList<Snippet>>
snippetStore(SettingsStore& userDefaults = SettingsStore::standard());

template <> struct JsonCoding<Snippet> {
    static std::optional<QJsonValue> encode(const Snippet& snippet);
    // "fullMatch" when present, else the retired "matchEntireSentenceOnly", else false.
    static std::optional<Snippet> decode(const QJsonValue& json);
};

// One unreadable element makes the whole list unreadable.
template <> struct JsonCoding<QList<Snippet>> {
    static std::optional<QJsonValue> encode(const QList<Snippet>& snippets);
    static std::optional<QList<Snippet>> decode(const QJsonValue& json);
};

} // namespace tavrel
