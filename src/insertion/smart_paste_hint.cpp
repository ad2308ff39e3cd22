#include "insertion/smart_paste_hint.h"

#include "insertion/set_json.h"
#include "insertion/text_character.h"

#include <QHashFunctions>
#include <algorithm>

namespace tavrel {

namespace {

const QString kindKey = QStringLiteral("kind");
const QString placeKey = QStringLiteral("place");

template <typename T> std::optional<T> decodeData(const std::optional<QByteArray>& data) {
    if (!data)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return JsonCoding<T>::decode(document.array());
}

QList<SmartPasteHint> decodeHints(const std::optional<QByteArray>& data) {
    return decodeData<QList<SmartPasteHint>>(data).value_or(QList<SmartPasteHint>());
}

QSet<QString> decodeDismissedIds(const std::optional<QByteArray>& data) {
    const QStringList ids = decodeData<QStringList>(data).value_or(QStringList());
    return QSet<QString>(ids.begin(), ids.end());
}

} // namespace

QString SmartPasteHint::rawValue(Kind kind) {
    switch (kind) {
    case Kind::monacoScreenReaderMode:
        return QStringLiteral("monacoScreenReaderMode");
    }
    return {};
}

std::optional<SmartPasteHint::Kind> SmartPasteHint::kindFromRawValue(const QString& rawValue) {
    if (rawValue == SmartPasteHint::rawValue(Kind::monacoScreenReaderMode))
        return Kind::monacoScreenReaderMode;
    return std::nullopt;
}

QString SmartPasteHint::id() const {
    return rawValue(kind) + QLatin1Char('|') + place;
}

QList<SmartPasteHint> SmartPasteHint::loadHints(SettingsStore& defaults) {
    return decodeHints(defaults.data(hintsKey()));
}

QSet<QString> SmartPasteHint::loadDismissedIds(SettingsStore& defaults) {
    return decodeDismissedIds(defaults.data(dismissedKey()));
}

void SmartPasteHint::recordHint(const QString& placeLabel, SettingsStore& defaults) {
    QList<SmartPasteHint> hints = loadHints(defaults);
    const bool known = std::any_of(hints.begin(), hints.end(), [&](const SmartPasteHint& hint) {
        return hint.place == placeLabel;
    });
    if (known)
        return;
    hints.append({Kind::monacoScreenReaderMode, placeLabel});
    setJSON(hints, hintsKey(), defaults);
}

void SmartPasteHint::removeHint(const QString& placeLabel, SettingsStore& defaults) {
    QList<SmartPasteHint> hints = loadHints(defaults);
    const auto found = std::find_if(hints.begin(), hints.end(), [&](const SmartPasteHint& hint) {
        return hint.place == placeLabel;
    });
    if (found == hints.end())
        return;
    hints.erase(found);
    setJSON(hints, hintsKey(), defaults);
}

void SmartPasteHint::dismiss(const SmartPasteHint& hint, SettingsStore& defaults) {
    QSet<QString> ids = loadDismissedIds(defaults);
    ids.insert(hint.id());
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end()); // by UTF-16 units, independent of the locale
    setJSON(sorted, dismissedKey(), defaults);
}

bool SmartPasteHint::isScreenReaderModeOff(const std::optional<QString>& editorValue) {
    if (!editorValue)
        return true;
    const QString& value = *editorValue;
    const CharacterBoundaries boundaries(value);
    for (qsizetype start = 0; start < value.size();) {
        const qsizetype end = boundaries.following(start);
        if (TextCharacter(value.mid(start, end - start)).isLineBreak())
            return false;
        start = end;
    }
    return true;
}

QList<SmartPasteHint> SmartPasteHint::visibleHints(const std::optional<QByteArray>& hintsData,
                                                   const std::optional<QByteArray>& dismissedData) {
    const QSet<QString> dismissed = decodeDismissedIds(dismissedData);
    QList<SmartPasteHint> visible;
    for (const SmartPasteHint& hint : decodeHints(hintsData)) {
        if (!dismissed.contains(hint.id()))
            visible.append(hint);
    }
    return visible;
}

size_t qHash(const SmartPasteHint& hint, size_t seed) {
    return qHashMulti(seed, SmartPasteHint::rawValue(hint.kind), hint.place);
}

std::optional<QJsonValue>
JsonCoding<QList<SmartPasteHint>>::encode(const QList<SmartPasteHint>& hints) {
    QJsonArray array;
    for (const SmartPasteHint& hint : hints)
        array.append(
            QJsonObject{{kindKey, SmartPasteHint::rawValue(hint.kind)}, {placeKey, hint.place}});
    return array;
}

std::optional<QList<SmartPasteHint>>
JsonCoding<QList<SmartPasteHint>>::decode(const QJsonValue& json) {
    if (!json.isArray())
        return std::nullopt;
    QList<SmartPasteHint> hints;
    for (const QJsonValue& item : json.toArray()) {
        const QJsonObject object = item.toObject();
        const QJsonValue kind = object.value(kindKey);
        const QJsonValue place = object.value(placeKey);
        if (!item.isObject() || !kind.isString() || !place.isString())
            return std::nullopt;
        const auto decodedKind = SmartPasteHint::kindFromRawValue(kind.toString());
        if (!decodedKind)
            return std::nullopt;
        hints.append({*decodedKind, place.toString()});
    }
    return hints;
}

} // namespace tavrel
