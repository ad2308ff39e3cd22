#include "platform/pasteboard.h"

#include "platform/linux/qt_clipboard_pasteboard.h"

namespace tavrel {

Pasteboard& Pasteboard::general() {
    static QtClipboardPasteboard pasteboard;
    return pasteboard;
}

Pasteboard& Pasteboard::primarySelection() {
    static QtClipboardPasteboard selection(QClipboard::Selection);
    return selection;
}

} // namespace tavrel
