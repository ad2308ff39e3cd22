#include "platform/synthetic_keyboard.h"

#include "platform/linux/xtest_synthetic_keyboard.h"
#include "platform/memory/recording_synthetic_keyboard.h"
#include "platform/test_mode.h"

namespace tavrel {

SyntheticKeyboard& SyntheticKeyboard::system() {
    if (isRunningUnderTests()) {
        static RecordingSyntheticKeyboard keyboard;
        return keyboard;
    }
    static XTestSyntheticKeyboard keyboard;
    return keyboard;
}

} // namespace tavrel
