#include "platform/synthetic_keyboard.h"

#include "platform/linux/xtest_synthetic_keyboard.h"

namespace tavrel {

QString pasteChordName(PasteChord chord) {
    return chord == PasteChord::controlShiftV ? QStringLiteral("Control+Shift+V")
                                              : QStringLiteral("Control-V");
}

SyntheticKeyboard& SyntheticKeyboard::system() {
    static XTestSyntheticKeyboard keyboard;
    return keyboard;
}

} // namespace tavrel
