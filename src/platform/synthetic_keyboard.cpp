#include "platform/synthetic_keyboard.h"

#include "platform/linux/xtest_synthetic_keyboard.h"

namespace tavrel {

SyntheticKeyboard& SyntheticKeyboard::system() {
    static XTestSyntheticKeyboard keyboard;
    return keyboard;
}

} // namespace tavrel
