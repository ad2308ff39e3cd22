#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QLocalServer;
class QLocalSocket;

namespace tavrel {

// Keeps Tavrel to one process per user: a second start hands its URLs (or a reopen request)
// to the running one over a user-only local socket, then exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr int maximumLineLength = 4096;
    static constexpr int maximumUrlsPerConnection = 32;

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket under the user's runtime folder.
    static QString defaultSocketPath();

    // Delivers urls (a reopen request when empty) to a running instance; false when none runs.
    bool handOver(const QList<QUrl>& urls) const;
    // Becomes the running instance; false when another one already answers.
    bool listen();

Q_SIGNALS:
    void urlsReceived(const QList<QUrl>& urls);
    void reopenRequested();

private:
    void readFrom(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace tavrel
