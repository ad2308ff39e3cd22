#include "insertion/set_json.h"

#include <algorithm>

namespace tavrel {

bool isEncodableJson(const QJsonValue& json) {
    if (json.isString())
        return json.toString().isValidUtf16();
    if (json.isArray()) {
        const QJsonArray array = json.toArray();
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue& item) { return isEncodableJson(item); });
    }
    if (json.isObject()) {
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.key().isValidUtf16() || !isEncodableJson(it.value()))
                return false;
        }
    }
    return true;
}

} // namespace tavrel
