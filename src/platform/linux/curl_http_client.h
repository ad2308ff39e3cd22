#pragma once

#include "core/errors.h"
#include "platform/http_client.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <curl/curl.h>
#include <map>
#include <memory>

namespace tavrel {

// HttpClient over one libcurl multi handle, driven from the Qt main loop by socket notifiers and
// a timer. Main thread only. Peer and host verification are always on.
class CurlHttpClient final : public QObject, public HttpClient {
    Q_OBJECT

public:
    // caBundlePath: the trusted certificates (PEM); empty means the system's store.
    explicit CurlHttpClient(QString caBundlePath = {}, QObject* parent = nullptr);
    ~CurlHttpClient() override;

    QCoro::Task<HttpResponse> send(HttpRequest request, std::stop_token token = {}) override;
    QCoro::Task<HttpResponse> upload(HttpRequest request, QByteArray body,
                                     std::stop_token token = {}) override;
    QCoro::Task<HttpResponse> stream(HttpRequest request, ChunkReader body,
                                     std::stop_token token = {}) override;

    struct Transfer;

private:
    struct SocketWatch;

    QCoro::Task<HttpResponse> perform(std::shared_ptr<Transfer> transfer, std::stop_token token);
    void start(const std::shared_ptr<Transfer>& transfer);
    void abort(const std::shared_ptr<Transfer>& transfer, std::exception_ptr error);
    void release(const std::shared_ptr<Transfer>& transfer);
    void finish(CURL* easy, CURLcode code);
    void resumeSending(Transfer& transfer);
    // A single-shot timer of the request's time-out that fails the transfer as timed out.
    std::unique_ptr<QTimer> makeTimeout(const std::shared_ptr<Transfer>& transfer);
    void drive(curl_socket_t socket, int events);
    void watchSocket(curl_socket_t socket, int what);
    void scheduleTimeout(long milliseconds);
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* client, void*);
    static int onTimer(CURLM* multi, long milliseconds, void* client);

    QString m_caBundlePath;
    CURLM* m_multi = nullptr;
    QTimer m_timer;
    std::map<CURL*, std::shared_ptr<Transfer>> m_transfers;
    QHash<curl_socket_t, SocketWatch*> m_sockets;
};

// The network error code of a failed libcurl transfer. verifyResult is the X.509 verification
// result libcurl reports (CURLINFO_SSL_VERIFYRESULT); it refines certificate failures.
NetworkErrorCode networkErrorCode(CURLcode code, long verifyResult = 0);

// A NetworkError with the standard description of its code.
NetworkError makeNetworkError(NetworkErrorCode code);

} // namespace tavrel
