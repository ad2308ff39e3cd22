#include "support/log_capture.h"

#include <mutex>

namespace tavrel::testing {

namespace {

std::mutex mutex;
QList<LogCapture::Entry> captured;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::lock_guard lock(mutex);
    captured.append({QString::fromUtf8(context.category ? context.category : ""), type, message});
}

} // namespace

LogCapture::LogCapture() {
    std::lock_guard lock(mutex);
    captured.clear();
    previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(previous);
    std::lock_guard lock(mutex);
    captured.clear();
}

QList<LogCapture::Entry> LogCapture::entries() const {
    std::lock_guard lock(mutex);
    return captured;
}

QList<LogCapture::Entry> LogCapture::entries(const QString& category) const {
    QList<Entry> result;
    const QString full = QStringLiteral("fr.tavrel.vivazid.") + category;
    for (const auto& entry : entries())
        if (entry.category == full)
            result << entry;
    return result;
}

bool LogCapture::contains(const QString& text) const {
    for (const auto& entry : entries())
        if (entry.message.contains(text))
            return true;
    return false;
}

} // namespace tavrel::testing
