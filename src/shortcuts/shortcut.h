#pragma once

#include "core/user_defaults_codable_store.h"
#include "shortcuts/shortcut_modifiers.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QStringList>
#include <optional>

namespace tavrel {

// One key with the modifiers that must be held, or a chord of modifiers alone.
// Key codes are the stored, layout-independent positions (49 Space, 53 Escape).
struct Shortcut {
    // The key code of a shortcut that has no key.
    static constexpr quint16 noKeyCode = 65535;

    quint16 keyCode = 0;
    ShortcutModifiers modifiers;

    // Option-Space.
    static const Shortcut& defaultToggleRecording();

    // No key and at least one modifier.
    bool isModifiersOnly() const { return keyCode == noKeyCode && !modifiers.isEmpty(); }

    // Ctrl, Alt, Shift, Super in that order, then the key's name unless modifiers only.
    QStringList displaySymbols() const;
    // The hot-key modifier mask: command 0x0100, shift 0x0200, option 0x0800, control 0x1000.
    quint32 carbonModifiers() const;

    bool operator==(const Shortcut&) const = default;
};

inline size_t qHash(const Shortcut& shortcut, size_t seed = 0) {
    return qHashMulti(seed, shortcut.keyCode, shortcut.modifiers.rawValue());
}

// {"keyCode":49,"modifiers":2}; both keys required, integers in range.
template <> struct JsonCoding<Shortcut> {
    static std::optional<QJsonValue> encode(const Shortcut& shortcut);
    static std::optional<Shortcut> decode(const QJsonValue& json);
};

} // namespace tavrel

Q_DECLARE_METATYPE(tavrel::Shortcut)
