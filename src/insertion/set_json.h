#pragma once

#include "core/settings_store.h"
#include "core/user_defaults_codable_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tavrel {

// True when every text in the JSON (keys included) is well-formed UTF-16 and so has a UTF-8 form.
bool isEncodableJson(const QJsonValue& json);

// Stores a value as compact JSON data under key; a value that cannot be encoded removes the key,
// so nobody reads a stale or mangled list afterwards.
template <typename T> void setJSON(const T& value, const QString& key, SettingsStore& defaults) {
    const auto json = JsonCoding<T>::encode(value);
    if (!json || !(json->isArray() || json->isObject()) || !isEncodableJson(*json)) {
        defaults.remove(key);
        return;
    }
    const QJsonDocument document =
        json->isArray() ? QJsonDocument(json->toArray()) : QJsonDocument(json->toObject());
    defaults.setData(key, document.toJson(QJsonDocument::Compact));
}

} // namespace tavrel
