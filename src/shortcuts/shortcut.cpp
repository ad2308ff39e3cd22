#include "shortcuts/shortcut.h"

#include "shortcuts/key_code.h"

#include <cmath>

namespace tavrel {

namespace {

// Carbon's hot-key modifier constants: the stored mask form of a registration.
constexpr quint32 commandKeyMask = 0x0100;
constexpr quint32 shiftKeyMask = 0x0200;
constexpr quint32 optionKeyMask = 0x0800;
constexpr quint32 controlKeyMask = 0x1000;

// An integer in [0, maximum]; JSON numbers arrive as doubles, so fractions are refused here.
std::optional<qint64> integerIn(const QJsonValue& value, qint64 maximum) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < 0 || number > double(maximum))
        return std::nullopt;
    return qint64(number);
}

} // namespace

const Shortcut& Shortcut::defaultToggleRecording() {
    static const Shortcut shortcut{KeyCode::keyCodeForCharacter(QStringLiteral(" ")).value_or(49),
                                   ShortcutModifiers::option};
    return shortcut;
}

QStringList Shortcut::displaySymbols() const {
    QStringList symbols;
    if (modifiers.contains(ShortcutModifiers::control))
        symbols << QStringLiteral("Ctrl");
    if (modifiers.contains(ShortcutModifiers::option))
        symbols << QStringLiteral("Alt");
    if (modifiers.contains(ShortcutModifiers::shift))
        symbols << QStringLiteral("Shift");
    if (modifiers.contains(ShortcutModifiers::command))
        symbols << QStringLiteral("Super");
    if (!isModifiersOnly())
        symbols << KeyCode::keyName(keyCode);
    return symbols;
}

quint32 Shortcut::carbonModifiers() const {
    quint32 mask = 0;
    if (modifiers.contains(ShortcutModifiers::command))
        mask |= commandKeyMask;
    if (modifiers.contains(ShortcutModifiers::option))
        mask |= optionKeyMask;
    if (modifiers.contains(ShortcutModifiers::control))
        mask |= controlKeyMask;
    if (modifiers.contains(ShortcutModifiers::shift))
        mask |= shiftKeyMask;
    return mask;
}

std::optional<QJsonValue> JsonCoding<Shortcut>::encode(const Shortcut& shortcut) {
    // QJsonObject writes its keys sorted, which is the stored order: keyCode, then modifiers.
    return QJsonObject{{QStringLiteral("keyCode"), int(shortcut.keyCode)},
                       {QStringLiteral("modifiers"), int(shortcut.modifiers.rawValue())}};
}

std::optional<Shortcut> JsonCoding<Shortcut>::decode(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const auto keyCode = integerIn(object.value(QStringLiteral("keyCode")), 65535);
    const auto modifiers = integerIn(object.value(QStringLiteral("modifiers")), 255);
    if (!keyCode || !modifiers)
        return std::nullopt;
    return Shortcut{quint16(*keyCode), ShortcutModifiers(quint8(*modifiers))};
}

} // namespace tavrel
