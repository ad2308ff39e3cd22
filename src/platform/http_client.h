#pragma once

#include "core/async/chunk_stream.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrel {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url{};
    // Sent as given, in order. Never logged: they carry keys. A name or value holding CR, LF
    // or NUL fails the request (bad URL) before anything is sent.
    HttpHeaders headers{};
    // Bodiless requests must end within it. While a body is being sent, the request fails only
    // after this long without any byte sent or received, so a long dictation is never cut short;
    // once the body has been sent, the whole answer must arrive within it, so a server that
    // trickles its answer cannot keep the caller waiting for ever.
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
    // A longer answer fails the request as a bad server response: the answers we expect
    // (transcripts, key checks, profiles) are a few kilobytes, so a reply this large is wrong.
    qsizetype maxResponseBytes = 8 * 1024 * 1024;
    // Off by default: custom auth headers would follow a redirect to another host.
    bool followRedirects = false;
};

struct HttpResponse {
    int statusCode = 0;
    // The final response's headers, as received.
    HttpHeaders headers{};
    QByteArray body{};
    // The address that answered (differs from the request's only after a followed redirect).
    QUrl url{};

    // The first header of that name, compared without regard to case.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// The one HTTP client the providers, the key checks and the back end share. Every call starts on
// the main thread and never blocks it. Failures are NetworkError (platform/errors.h), whose code
// says what went wrong; a stop request fails the call with the cancelled code and aborts the
// transfer. Any HTTP status is a response, not an error.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // A request without a body (GET unless request.method says otherwise).
    virtual QCoro::Task<HttpResponse> send(HttpRequest request, std::stop_token token = {}) = 0;
    // A request whose whole body is known in advance (POST unless request.method says otherwise).
    virtual QCoro::Task<HttpResponse> upload(HttpRequest request, QByteArray body,
                                             std::stop_token token = {}) = 0;
    // A request whose body is produced while it runs, sent chunked as the chunks arrive; the body
    // ends when the stream finishes. When the stream fails, the call fails with its error. The
    // reader is released when the request ends, so the writer sees its termination.
    virtual QCoro::Task<HttpResponse> stream(HttpRequest request, ChunkReader body,
                                             std::stop_token token = {}) = 0;

    // The process's client, created on first use on the main thread.
    static HttpClient& shared();
};

} // namespace tavrel
