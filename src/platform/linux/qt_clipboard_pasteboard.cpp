#include "platform/linux/qt_clipboard_pasteboard.h"

#include "core/step_span.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace tavrel {

namespace {

const Logger log("TextInsertion");

constexpr std::chrono::milliseconds afterTextReadDelay(30);

// The text we put on the clipboard; once our own read-back is done, every read of it is the
// target application fetching it, timed from the write.
class WrittenText final : public QMimeData {
public:
    explicit WrittenText(std::function<void()> onRead)
        : m_onRead(std::move(onRead)), m_written(std::chrono::steady_clock::now()) {}

    void readBackDone() { m_readBackDone = true; }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        const QVariant data = QMimeData::retrieveData(format, type);
        if (m_readBackDone) {
            StepSpan::record(log, QStringLiteral("selection request served (%1)").arg(format),
                             m_written);
            m_onRead();
        }
        return data;
    }

private:
    std::function<void()> m_onRead;
    std::chrono::steady_clock::time_point m_written;
    bool m_readBackDone = false;
};

QClipboard* clipboard() {
    return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

QtClipboardPasteboard::QtClipboardPasteboard(QClipboard::Mode mode) : m_mode(mode) {
    if (QClipboard* board = clipboard()) {
        connect(board, &QClipboard::changed, this, [this](QClipboard::Mode changed) {
            if (changed == m_mode)
                ++m_changeCount;
        });
    }
}

QList<PasteboardItem> QtClipboardPasteboard::items() {
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData(m_mode) : nullptr;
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
        board->clear(m_mode);
}

bool QtClipboardPasteboard::setString(const QString& text) {
    QClipboard* board = clipboard();
    if (!board)
        return false;
    // Qt deletes the data once another client takes the selection.
    QPointer<WrittenText> written = new WrittenText([this] { textRead(); });
    written->setText(text);
    board->setMimeData(written, m_mode);
    const bool taken = board->text(m_mode) == text;
    if (written)
        written->readBackDone();
    return taken;
}

void QtClipboardPasteboard::afterNextTextRead(std::chrono::milliseconds limit,
                                              std::function<void()> work) {
    m_afterTextRead.removeIf([](const PendingWork& pending) { return !*pending; });
    auto pending = std::make_shared<std::function<void()>>(std::move(work));
    m_afterTextRead.append(pending);
    QTimer::singleShot(limit, this, [pending] { runOnce(pending); });
}

void QtClipboardPasteboard::runOnce(const PendingWork& work) {
    if (std::function<void()> run = std::exchange(*work, nullptr))
        run();
}

void QtClipboardPasteboard::textRead() {
    // Not at once: a clipboard manager may have read the text before the target application,
    // whose request then comes within a few milliseconds.
    QTimer::singleShot(afterTextReadDelay, this, [pending = std::exchange(m_afterTextRead, {})] {
        for (const PendingWork& work : pending)
            runOnce(work);
    });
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
    board->setMimeData(data, m_mode);
}

} // namespace tavrel
