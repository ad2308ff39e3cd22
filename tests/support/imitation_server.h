#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QUrl>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace tavrel::testing {

// One scripted answer of the imitation server.
struct ImitationReply {
    int status = 200;
    QByteArray body{};
    // Sent after the status line; "Content-Length" and "Connection: close" are always added.
    QList<QPair<QByteArray, QByteArray>> headers{};
    // Waits this long (wall time) before answering.
    std::chrono::milliseconds delay{0};
    // Answers as soon as the request's head has arrived, while its body is still coming (the
    // body keeps being recorded until the client stops sending).
    bool answerBeforeBody = false;
    // With answerBeforeBody: closes the connection right after the answer instead of reading
    // the rest of the body, as a server that refuses an upload may do.
    bool closeAfterEarlyAnswer = false;
    // Closes the connection instead of answering.
    bool closeWithoutAnswer = false;
    // Writes the answer's body one byte at a time, this long apart, as a server that trickles
    // does (its head at once).
    std::chrono::milliseconds trickleInterval{0};
};

// What the server saw of one request, updated while it arrives.
struct RecordedRequest {
    QByteArray method;
    // The request target as sent: path and query.
    QByteArray path;
    // In arrival order, names as the client wrote them.
    QList<QPair<QByteArray, QByteArray>> headers{};
    // The body received so far, chunked transfer coding already removed.
    QByteArray body{};
    // True once the whole body has arrived.
    bool complete = false;

    // The first header of that name (case-insensitive).
    std::optional<QByteArray> header(const QByteArray& name) const;
    // How many headers of that name were sent.
    int headerCount(const QByteArray& name) const;
};

// A local HTTP/1.1 server imitating a provider's endpoints, for tests. Listens on 127.0.0.1 on
// an ephemeral port, on the thread that creates it (run its event loop, for instance with
// testing::await). Each request takes the next reply of the script; with the script empty it
// gets the default reply (200, empty body, unless setDefaultReply changed it). Every answer
// closes its connection.
//
//     ImitationServer server;
//     server.enqueue({.status = 401, .body = R"({"detail":"bad key"})"});
//     ... client sends to server.url("/v1/user") ...
//     QCOMPARE(server.requests().at(0).header("xi-api-key"), "k");
class ImitationServer : public QObject {
    Q_OBJECT

public:
    // tls: serve HTTPS with this configuration (certificate chain and private key) instead.
    explicit ImitationServer(std::optional<QSslConfiguration> tls = std::nullopt,
                             QObject* parent = nullptr);
    ~ImitationServer() override;

    // http(s)://127.0.0.1:<port> followed by path.
    QUrl url(const QString& path = {}) const;
    quint16 port() const;

    void enqueue(ImitationReply reply);
    void setDefaultReply(ImitationReply reply);

    // Every request seen so far, oldest first.
    QList<RecordedRequest> requests() const { return m_requests; }

Q_SIGNALS:
    // A request started, or more of its body arrived, or it completed.
    void requestUpdated(int index);

private:
    struct Connection;

    void accept(QTcpSocket* socket);
    void consume(Connection& connection);
    bool parseHead(Connection& connection);
    void parseBody(Connection& connection);
    void bodyCompleted(Connection& connection);
    void answer(Connection& connection);
    static void trickle(QTcpSocket* socket, QByteArray answer, std::chrono::milliseconds interval,
                        bool closeAfterwards);

    QTcpServer* m_server = nullptr;
    bool m_tls = false;
    std::deque<ImitationReply> m_script;
    ImitationReply m_defaultReply;
    QList<RecordedRequest> m_requests;
    QList<std::shared_ptr<Connection>> m_connections;
};

} // namespace tavrel::testing
