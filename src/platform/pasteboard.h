#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>
#include <functional>

namespace tavrel {

// One item of the pasteboard: its data under every format (MIME type) it offers.
struct PasteboardItem {
    QList<QPair<QString, QByteArray>> representations;

    bool operator==(const PasteboardItem&) const = default;
};

// The general pasteboard: on Linux the CLIPBOARD selection. Main thread only.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Copies of every item, with the data of every format that has data.
    virtual QList<PasteboardItem> items() = 0;
    virtual void clearContents() = 0;
    // Plain text; false when the pasteboard refuses it.
    virtual bool setString(const QString& text) = 0;
    // Replaces the contents with the items, in order.
    virtual void writeItems(const QList<PasteboardItem>& items) = 0;
    // Grows at every change of the contents, ours and other applications'.
    virtual qint64 changeCount() const = 0;
    // Runs `work` on the main thread once another application has read text written from now
    // on, or after `limit` when none does: for work that would hold up the target application
    // while it fetches a pasted text.
    virtual void afterNextTextRead(std::chrono::milliseconds limit, std::function<void()> work) = 0;

    // The desktop's clipboard.
    static Pasteboard& general();
    // The X primary selection, which some terminals paste instead of the clipboard.
    static Pasteboard& primarySelection();
};

} // namespace tavrel
