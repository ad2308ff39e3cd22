#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

namespace tavrel {

// A component's log: category "fr.tavrel.vivazid.<Category>".
// Levels follow the unified log: debug, info, notice (default), error, fault.
class Logger {
public:
    explicit Logger(const char* category);

    const QLoggingCategory& category() const { return *m_category; }

    void debug(const QString& message) const;
    void info(const QString& message) const;
    void notice(const QString& message) const;
    void error(const QString& message) const;
    void fault(const QString& message) const;

private:
    const QLoggingCategory* m_category;
};

// Text of other applications and transcripts: shown only when debug logging is on.
QString privateText(const QString& text);

// A URL as log lines show it: never with its query, which can carry a token.
QString urlWithoutQuery(const QUrl& url);

// Debug logging reveals private values; on when TAVREL_DEBUG_LOGGING=1 at start.
bool isDebugLoggingEnabled();
void setDebugLoggingEnabled(bool enabled);

} // namespace tavrel
