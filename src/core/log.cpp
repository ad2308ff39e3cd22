#include "core/log.h"

#include <QByteArray>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace tavrel {

namespace {

const QLoggingCategory* categoryNamed(const char* category) {
    static std::mutex mutex;
    // QLoggingCategory keeps the name pointer: the map's keys must outlive it.
    static std::map<QByteArray, std::unique_ptr<QLoggingCategory>> categories;
    std::lock_guard lock(mutex);
    const QByteArray name = QByteArray("fr.tavrel.vivazid.") + category;
    auto it = categories.find(name);
    if (it == categories.end()) {
        it = categories.emplace(name, nullptr).first;
        it->second = std::make_unique<QLoggingCategory>(it->first.constData());
    }
    return it->second.get();
}

std::atomic<bool>& debugLogging() {
    static std::atomic<bool> enabled = qgetenv("TAVREL_DEBUG_LOGGING") == "1";
    return enabled;
}

} // namespace

Logger::Logger(const char* category) : m_category(categoryNamed(category)) {}

void Logger::debug(const QString& message) const {
    qCDebug(category()).noquote() << message;
}

void Logger::info(const QString& message) const {
    qCInfo(category()).noquote() << message;
}

void Logger::notice(const QString& message) const {
    qCInfo(category()).noquote() << message;
}

void Logger::error(const QString& message) const {
    qCWarning(category()).noquote() << message;
}

void Logger::fault(const QString& message) const {
    qCCritical(category()).noquote() << message;
}

QString privateText(const QString& text) {
    return isDebugLoggingEnabled() ? text : QStringLiteral("<private>");
}

QString urlWithoutQuery(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery).toString(QUrl::FullyEncoded);
}

bool isDebugLoggingEnabled() {
    return debugLogging().load();
}

void setDebugLoggingEnabled(bool enabled) {
    debugLogging().store(enabled);
}

} // namespace tavrel
