#include "support/imitation_server.h"

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tavrel::testing {

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

int RecordedRequest::headerCount(const QByteArray& name) const {
    int count = 0;
    for (const auto& entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            ++count;
    return count;
}

struct ImitationServer::Connection {
    enum class Phase { head, lengthBody, chunkSize, chunkData, chunkEnd, trailers, done };

    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    Phase phase = Phase::head;
    int index = -1;
    qint64 remaining = 0;
    ImitationReply reply;
    bool answered = false;
};

ImitationServer::ImitationServer(std::optional<QSslConfiguration> tls, QObject* parent)
    : QObject(parent), m_tls(tls.has_value()) {
    if (tls) {
        auto* server = new QSslServer(this);
        server->setSslConfiguration(*tls);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            accept(socket);
    });
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("imitation server cannot listen: %s", qPrintable(m_server->errorString()));
}

ImitationServer::~ImitationServer() {
    const auto connections = m_connections;
    for (const auto& connection : connections)
        connection->socket->abort();
}

QUrl ImitationServer::url(const QString& path) const {
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    return url.resolved(QUrl(path));
}

quint16 ImitationServer::port() const {
    return m_server->serverPort();
}

void ImitationServer::enqueue(ImitationReply reply) {
    m_script.push_back(std::move(reply));
}

void ImitationServer::setDefaultReply(ImitationReply reply) {
    m_defaultReply = std::move(reply);
}

void ImitationServer::accept(QTcpSocket* socket) {
    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    socket->setParent(this);
    m_connections.append(connection);
    std::weak_ptr<Connection> weak = connection;
    connect(socket, &QTcpSocket::readyRead, this, [this, weak] {
        if (auto live = weak.lock())
            consume(*live);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, weak] {
        if (auto live = weak.lock()) {
            m_connections.removeOne(live);
            live->socket->deleteLater();
        }
    });
    if (socket->bytesAvailable() > 0)
        consume(*connection);
}

void ImitationServer::consume(Connection& connection) {
    connection.buffer.append(connection.socket->readAll());
    if (connection.phase == Connection::Phase::head && !parseHead(connection))
        return;
    parseBody(connection);
}

bool ImitationServer::parseHead(Connection& connection) {
    const auto end = connection.buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
    connection.buffer.remove(0, end + 4);

    RecordedRequest request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const auto colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const bool chunked =
        request.header("Transfer-Encoding").value_or("").toLower().contains("chunked");
    connection.remaining = request.header("Content-Length").value_or("0").toLongLong();
    connection.phase = chunked ? Connection::Phase::chunkSize : Connection::Phase::lengthBody;
    if (request.header("Expect").value_or("").toLower() == "100-continue")
        connection.socket->write("HTTP/1.1 100 Continue\r\n\r\n");

    connection.index = int(m_requests.size());
    m_requests.append(request);
    if (!m_script.empty()) {
        connection.reply = std::move(m_script.front());
        m_script.pop_front();
    } else {
        connection.reply = m_defaultReply;
    }
    Q_EMIT requestUpdated(connection.index);
    if (connection.reply.answerBeforeBody)
        answer(connection);
    return true;
}

void ImitationServer::parseBody(Connection& connection) {
    using Phase = Connection::Phase;
    RecordedRequest& request = m_requests[connection.index];
    QByteArray& buffer = connection.buffer;
    bool progressed = false;
    for (;;) {
        if (connection.phase == Phase::lengthBody || connection.phase == Phase::chunkData) {
            const qint64 taken = std::min<qint64>(connection.remaining, buffer.size());
            request.body.append(buffer.left(taken));
            buffer.remove(0, taken);
            connection.remaining -= taken;
            progressed = progressed || taken > 0;
            if (connection.remaining > 0)
                break;
            connection.phase =
                connection.phase == Phase::lengthBody ? Phase::done : Phase::chunkEnd;
        } else if (connection.phase == Phase::chunkSize || connection.phase == Phase::chunkEnd ||
                   connection.phase == Phase::trailers) {
            const auto lineEnd = buffer.indexOf("\r\n");
            if (lineEnd < 0)
                break;
            const QByteArray line = buffer.left(lineEnd);
            buffer.remove(0, lineEnd + 2);
            if (connection.phase == Phase::chunkEnd) {
                connection.phase = Phase::chunkSize;
            } else if (connection.phase == Phase::trailers) {
                if (line.isEmpty())
                    connection.phase = Phase::done;
            } else {
                bool ok = false;
                connection.remaining = line.split(';').value(0).trimmed().toLongLong(&ok, 16);
                connection.phase = connection.remaining == 0 ? Phase::trailers : Phase::chunkData;
            }
        } else {
            buffer.clear();
            break;
        }
        if (connection.phase == Phase::done) {
            bodyCompleted(connection);
            return;
        }
    }
    if (progressed)
        Q_EMIT requestUpdated(connection.index);
}

void ImitationServer::bodyCompleted(Connection& connection) {
    m_requests[connection.index].complete = true;
    Q_EMIT requestUpdated(connection.index);
    if (!connection.answered)
        answer(connection);
}

void ImitationServer::answer(Connection& connection) {
    connection.answered = true;
    const ImitationReply reply = connection.reply;
    QTcpSocket* socket = connection.socket;
    QTimer::singleShot(reply.delay, socket, [socket, reply] {
        if (reply.closeWithoutAnswer) {
            socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                          reasonPhrase(reply.status) + "\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        const bool closeAfterwards = !reply.answerBeforeBody || reply.closeAfterEarlyAnswer;
        if (reply.trickleInterval > std::chrono::milliseconds::zero()) {
            socket->write(head);
            trickle(socket, reply.body, reply.trickleInterval, closeAfterwards);
            return;
        }
        socket->write(head + reply.body);
        if (closeAfterwards)
            socket->disconnectFromHost();
    });
}

void ImitationServer::trickle(QTcpSocket* socket, QByteArray answer,
                              std::chrono::milliseconds interval, bool closeAfterwards) {
    auto* ticker = new QTimer(socket);
    connect(ticker, &QTimer::timeout, socket,
            [socket, ticker, answer, closeAfterwards, sent = qsizetype(0)]() mutable {
                socket->write(answer.mid(sent++, 1));
                if (sent < answer.size())
                    return;
                ticker->stop();
                if (closeAfterwards)
                    socket->disconnectFromHost();
            });
    ticker->start(interval);
}

} // namespace tavrel::testing
