#pragma once

#include "platform/pasteboard.h"

#include <QClipboard>
#include <QList>
#include <QObject>
#include <memory>

namespace tavrel {

// The CLIPBOARD (or PRIMARY) selection through QClipboard. Once we write to it we own the
// selection, and the event loop must keep running for the target application to fetch the data.
class QtClipboardPasteboard final : public QObject, public Pasteboard {
    Q_OBJECT

public:
    explicit QtClipboardPasteboard(QClipboard::Mode mode = QClipboard::Clipboard);

    QList<PasteboardItem> items() override;
    void clearContents() override;
    bool setString(const QString& text) override;
    void writeItems(const QList<PasteboardItem>& items) override;
    qint64 changeCount() const override { return m_changeCount; }
    void afterNextTextRead(std::chrono::milliseconds limit, std::function<void()> work) override;

private:
    using PendingWork = std::shared_ptr<std::function<void()>>;
    static void runOnce(const PendingWork& work);
    void textRead();

    QClipboard::Mode m_mode;
    QList<PendingWork> m_afterTextRead;
    // Bumped on every change Qt reports, so a restore can tell that the user copied meanwhile.
    qint64 m_changeCount = 0;
};

} // namespace tavrel
