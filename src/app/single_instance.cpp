#include "app/single_instance.h"

#include "core/log.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace tavrel {

namespace {

const Logger log("tavrelApp");

constexpr int connectTimeoutMs = 1000;
const QByteArray reopenLine = "reopen";
const QByteArray openPrefix = "open ";

// Only URLs of our own scheme cross the socket; anything else is dropped on both sides.
bool isAcceptable(const QUrl& url) {
    return url.isValid() &&
           url.scheme().compare(QLatin1String("tavrel"), Qt::CaseInsensitive) == 0 &&
           url.toEncoded().size() + openPrefix.size() < SingleInstance::maximumLineLength;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/tavrel-instance");
}

bool SingleInstance::handOver(const QList<QUrl>& urls) const {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    QByteArray message;
    for (const QUrl& url : urls)
        if (isAcceptable(url))
            message += openPrefix + url.toEncoded() + '\n';
    if (message.isEmpty())
        message = reopenLine + '\n';
    socket.write(message);
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeoutMs);
    return true;
}

bool SingleInstance::listen() {
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(connectTimeoutMs))
        return false;
    QDir().mkpath(QFileInfo(m_socketPath).absolutePath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            accept(socket);
    });
    m_relistenTimer = new QTimer(this);
    m_relistenTimer->setInterval(relistenInterval);
    connect(m_relistenTimer, &QTimer::timeout, this, &SingleInstance::keepListening);
    m_folderWatcher = new QFileSystemWatcher({QFileInfo(m_socketPath).absolutePath()}, this);
    connect(m_folderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &SingleInstance::keepListening);
    startServer();
    return true;
}

bool SingleInstance::startServer() {
    m_server->close();
    // Nobody answered: whatever socket file is left is stale.
    QLocalServer::removeServer(m_socketPath);
    if (m_server->listen(m_socketPath)) {
        m_relistenTimer->stop();
        return true;
    }
    if (!m_relistenTimer->isActive()) {
        log.error(
            QStringLiteral("Single-instance socket unavailable: %1").arg(m_server->errorString()));
        m_relistenTimer->start();
    }
    return false;
}

void SingleInstance::keepListening() {
    if (m_server->isListening() && QFileInfo::exists(m_socketPath))
        return;
    if (startServer())
        log.info(QStringLiteral("Single-instance socket re-created"));
}

void SingleInstance::accept(QLocalSocket* socket) {
    if (m_connections.size() >= maximumConnections) {
        QLocalSocket* oldest = m_connections.takeFirst();
        oldest->abort();
        oldest->deleteLater();
    }
    m_connections.append(socket);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { forget(socket); });
    QTimer::singleShot(connectionDeadline, socket, [socket] { socket->abort(); });
    readFrom(socket);
}

void SingleInstance::forget(QLocalSocket* socket) {
    if (m_connections.removeOne(socket))
        socket->deleteLater();
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    QList<QUrl> urls;
    bool reopen = false;
    int accepted = socket->property("acceptedLines").toInt();
    bool oversized = false;
    while (socket->canReadLine()) {
        const QByteArray raw = socket->readLine(maximumLineLength + 1);
        if (!raw.endsWith('\n') || ++accepted > maximumUrlsPerConnection) {
            oversized = true;
            break;
        }
        const QByteArray line = raw.trimmed();
        if (line == reopenLine) {
            reopen = true;
        } else if (line.startsWith(openPrefix)) {
            const QUrl url = QUrl::fromEncoded(line.mid(openPrefix.size()), QUrl::StrictMode);
            if (isAcceptable(url))
                urls << url;
        }
    }
    socket->setProperty("acceptedLines", accepted);
    if (oversized || (!socket->canReadLine() && socket->bytesAvailable() > maximumLineLength)) {
        log.error(QStringLiteral("Dropping an oversized single-instance message"));
        socket->abort();
    }
    if (!urls.isEmpty())
        Q_EMIT urlsReceived(urls);
    if (reopen)
        Q_EMIT reopenRequested();
}

} // namespace tavrel
