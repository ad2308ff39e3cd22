#include "platform/linux/qt_clipboard_pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tavrel {

namespace {

QClipboard* clipboard() {
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

QtClipboardPasteboard::QtClipboardPasteboard() {
    if (QClipboard* board = clipboard()) {
        connect(board, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                ++m_changeCount;
        });
    }
}

QList<PasteboardItem> QtClipboardPasteboard::items() {
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data || data->formats().isEmpty())
        return {};
    PasteboardItem item;
    for (const QString& format : data->formats()) {
        const QByteArray bytes = data->data(format);
        if (!bytes.isNull())
            item.representations.append({format, bytes});
    }
    return {item};
}

void QtClipboardPasteboard::clearContents() {
    if (QClipboard* board = clipboard())
        board->clear(QClipboard::Clipboard);
}

bool QtClipboardPasteboard::setString(const QString& text) {
    QClipboard* board = clipboard();
    if (!board)
        return false;
    board->setText(text, QClipboard::Clipboard);
    return board->text(QClipboard::Clipboard) == text;
}

void QtClipboardPasteboard::writeItems(const QList<PasteboardItem>& items) {
    QClipboard* board = clipboard();
    if (!board)
        return;
    // The X selection holds one item: its formats are those of every item, the first one winning.
    auto* data = new QMimeData;
    for (const PasteboardItem& item : items) {
        for (const auto& [format, bytes] : item.representations) {
            if (!data->hasFormat(format))
                data->setData(format, bytes);
        }
    }
    board->setMimeData(data, QClipboard::Clipboard);
}

} // namespace tavrel
