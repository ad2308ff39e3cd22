#pragma once

#include "core/settings_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <optional>

namespace tavrel {

// How a record type becomes JSON and back. Specialise for each stored type:
//   static std::optional<QJsonValue> encode(const T&);   // nothing: the value cannot be encoded
//   static std::optional<T> decode(const QJsonValue&);   // nothing: not this shape
template <typename T> struct JsonCoding;

template <> struct JsonCoding<QStringList> {
    static std::optional<QJsonValue> encode(const QStringList& list) {
        return QJsonArray::fromStringList(list);
    }
    static std::optional<QStringList> decode(const QJsonValue& json) {
        if (!json.isArray())
            return std::nullopt;
        QStringList list;
        for (const auto& item : json.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list << item.toString();
        }
        return list;
    }
};

// A record stored as compact UTF-8 JSON, as a data value under one settings key.
template <typename T> class UserDefaultsCodableStore {
public:
    explicit UserDefaultsCodableStore(QString key,
                                      SettingsStore& userDefaults = SettingsStore::standard())
        : m_key(std::move(key)), m_userDefaults(&userDefaults) {}

    const QString& key() const { return m_key; }

    // Nothing when the key is missing, holds no data, or holds JSON of another shape.
    std::optional<T> load() const {
        const auto bytes = m_userDefaults->data(m_key);
        if (!bytes)
            return std::nullopt;
        return decode(*bytes);
    }

    // What load gives for these stored bytes.
    static std::optional<T> decode(const QByteArray& bytes) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        const QJsonValue json =
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        return JsonCoding<T>::decode(json);
    }

    // A value that cannot be encoded leaves what is stored untouched.
    void save(const T& value) const {
        const auto json = JsonCoding<T>::encode(value);
        if (!json || !(json->isArray() || json->isObject()))
            return;
        const QJsonDocument document =
            json->isArray() ? QJsonDocument(json->toArray()) : QJsonDocument(json->toObject());
        m_userDefaults->setData(m_key, document.toJson(QJsonDocument::Compact));
    }

private:
    QString m_key;
    SettingsStore* m_userDefaults;
};

} // namespace tavrel
