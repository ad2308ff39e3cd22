#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace tavrel::testing {

// Records every log line while alive (and still prints nothing), for asserting on log output.
class LogCapture {
public:
    struct Entry {
        QString category;
        QtMsgType type;
        QString message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QList<Entry> entries() const;
    // Lines of category "fr.tavrel.vivazid.<category>".
    QList<Entry> entries(const QString& category) const;
    bool contains(const QString& text) const;
};

} // namespace tavrel::testing
