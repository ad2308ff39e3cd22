#include "platform/global_keyboard.h"
#include "platform/linux/x11_key_codes.h"
#include "platform/native_key_event.h"

#include <QKeyEvent>
#include <utility>

namespace tavrel {

namespace {

// The core protocol's state bits; Alt is Mod1 and Super Mod4 on every usual layout.
constexpr std::pair<quint32, quint64> stateFlags[] = {
    {0x01, ModifierFlag::shift},  {0x02, ModifierFlag::capsLock}, {0x04, ModifierFlag::control},
    {0x08, ModifierFlag::option}, {0x40, ModifierFlag::command},
};

// The flag a modifier key's own position sets; the X state of its event does not hold it yet.
quint64 flagOfModifierKey(quint16 keyCode) {
    switch (keyCode) {
    case 54:
    case 55:
        return ModifierFlag::command;
    case 56:
    case 60:
        return ModifierFlag::shift;
    case 58:
    case 61:
        return ModifierFlag::option;
    case 59:
    case 62:
        return ModifierFlag::control;
    default:
        return 0;
    }
}

} // namespace

NativeKey readNativeKey(const QKeyEvent& event) {
    NativeKey key;
    const quint32 scanCode = event.nativeScanCode();
    if (scanCode > 0 && scanCode <= 0xff)
        key.keyCode = virtualKeyCode(quint8(scanCode));
    for (const auto& [stateBit, flag] : stateFlags) {
        if (event.nativeModifiers() & stateBit)
            key.modifierFlags |= flag;
    }
    if (key.keyCode) {
        const quint64 own = flagOfModifierKey(*key.keyCode);
        if (event.type() == QEvent::KeyRelease)
            key.modifierFlags &= ~own;
        else
            key.modifierFlags |= own;
    }
    return key;
}

} // namespace tavrel
