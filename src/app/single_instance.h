#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;
class QTimer;

namespace tavrel {

// Keeps Tavrel to one process per user: a second start hands its URLs (or a reopen request)
// to the running one over a user-only local socket, then exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr int maximumLineLength = 4096;
    static constexpr int maximumUrlsPerConnection = 32;
    // A flood of connections must never use up the process's file descriptors: past this many
    // the oldest is closed. A real hand-over is done within milliseconds.
    static constexpr int maximumConnections = 32;
    static constexpr std::chrono::milliseconds connectionDeadline{2000};
    // How soon a socket that could not be listened on is tried again.
    static constexpr std::chrono::milliseconds relistenInterval{1000};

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
    bool startServer();
    // Listens again when the socket file has vanished or the server stopped listening.
    void keepListening();
    void accept(QLocalSocket* socket);
    void forget(QLocalSocket* socket);
    void readFrom(QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
    QFileSystemWatcher* m_folderWatcher = nullptr;
    QTimer* m_relistenTimer = nullptr;
    // Open connections, oldest first.
    QList<QLocalSocket*> m_connections;
};

} // namespace tavrel
