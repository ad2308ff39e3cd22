#pragma once

#include <QtGlobal>
#include <optional>

class QKeyEvent;

namespace tavrel {

// What a key event of Tavrel's own windows means in the stored key space, read from the
// window system's own codes (never from the toolkit's key enum, which follows the layout).
struct NativeKey {
    // The stored key position, or none for a key outside the table.
    std::optional<quint16> keyCode;
    // The modifiers held once the event has happened, as ModifierFlag bits.
    quint64 modifierFlags = 0;
};

NativeKey readNativeKey(const QKeyEvent& event);

} // namespace tavrel
