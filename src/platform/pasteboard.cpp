#include "platform/pasteboard.h"

#include "platform/linux/qt_clipboard_pasteboard.h"
#include "platform/memory/in_memory_pasteboard.h"
#include "platform/test_mode.h"

namespace tavrel {

Pasteboard& Pasteboard::general() {
    if (isRunningUnderTests()) {
        static InMemoryPasteboard pasteboard;
        return pasteboard;
    }
    static QtClipboardPasteboard pasteboard;
    return pasteboard;
}

} // namespace tavrel
