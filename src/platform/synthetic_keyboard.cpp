#include "platform/synthetic_keyboard.h"

#include "platform/global_keyboard.h"
#include "platform/linux/xtest_synthetic_keyboard.h"

namespace tavrel {

QString pasteChordName(PasteChord chord) {
    switch (chord) {
    case PasteChord::controlShiftV:
        return QStringLiteral("Control+Shift+V");
    case PasteChord::shiftInsert:
        return QStringLiteral("Shift+Insert");
    case PasteChord::controlV:
        break;
    }
    return QStringLiteral("Control-V");
}

SyntheticKeyboard& SyntheticKeyboard::system() {
    static XTestSyntheticKeyboard keyboard(
        {}, systemThreadSleeper(), [] { return GlobalKeyboard::system().registeredHotKeyCodes(); });
    return keyboard;
}

} // namespace tavrel
