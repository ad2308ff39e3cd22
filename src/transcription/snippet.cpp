#include "transcription/snippet.h"

namespace tavrel {

namespace {

// Absent or null reads as nothing; any other non-Boolean makes the element unreadable.
struct OptionalBool {
    bool readable = true;
    std::optional<bool> value;
};

OptionalBool optionalBool(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isBool())
        return {false, std::nullopt};
    return {true, value.toBool()};
}

} // namespace

UserDefaultsCodableStore<QList<Snippet>> snippetStore(SettingsStore& userDefaults) {
    return UserDefaultsCodableStore<QList<Snippet>>(QStringLiteral("savedSnippets"), userDefaults);
}

std::optional<QJsonValue> JsonCoding<Snippet>::encode(const Snippet& snippet) {
    return QJsonObject{{QStringLiteral("key"), snippet.key},
                       {QStringLiteral("value"), snippet.value},
                       {QStringLiteral("fullMatch"), snippet.fullMatch}};
}

std::optional<Snippet> JsonCoding<Snippet>::decode(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue key = object.value(QStringLiteral("key"));
    const QJsonValue value = object.value(QStringLiteral("value"));
    if (!key.isString() || !value.isString())
        return std::nullopt;
    OptionalBool fullMatch = optionalBool(object, QStringLiteral("fullMatch"));
    if (fullMatch.readable && !fullMatch.value)
        fullMatch = optionalBool(object, QStringLiteral("matchEntireSentenceOnly"));
    if (!fullMatch.readable)
        return std::nullopt;
    return Snippet{key.toString(), value.toString(), fullMatch.value.value_or(false)};
}

std::optional<QJsonValue> JsonCoding<QList<Snippet>>::encode(const QList<Snippet>& snippets) {
    QJsonArray array;
    for (const Snippet& snippet : snippets)
        array.append(*JsonCoding<Snippet>::encode(snippet));
    return array;
}

std::optional<QList<Snippet>> JsonCoding<QList<Snippet>>::decode(const QJsonValue& json) {
    if (!json.isArray())
        return std::nullopt;
    QList<Snippet> snippets;
    for (const QJsonValue& element : json.toArray()) {
        const std::optional<Snippet> snippet = JsonCoding<Snippet>::decode(element);
        if (!snippet)
            return std::nullopt;
        snippets.append(*snippet);
    }
    return snippets;
}

} // namespace tavrel
