#include "platform/linux/curl_http_client.h"

#include "core/async/async_slot.h"
#include "core/log.h"
#include "core/main_thread.h"

#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <poll.h>

namespace tavrel {

namespace {

const Logger log("HTTPClient");

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString describe(NetworkErrorCode code) {
    switch (code) {
    case NetworkErrorCode::cancelled:
        return QStringLiteral("cancelled");
    case NetworkErrorCode::badURL:
        return QStringLiteral("bad URL");
    case NetworkErrorCode::timedOut:
        return QStringLiteral("The request timed out.");
    case NetworkErrorCode::unsupportedURL:
        return QStringLiteral("unsupported URL");
    case NetworkErrorCode::cannotFindHost:
    case NetworkErrorCode::dnsLookupFailed:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case NetworkErrorCode::cannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case NetworkErrorCode::networkConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case NetworkErrorCode::httpTooManyRedirects:
        return QStringLiteral("too many HTTP redirects");
    case NetworkErrorCode::notConnectedToInternet:
        return QStringLiteral("The Internet connection appears to be offline.");
    case NetworkErrorCode::badServerResponse:
        return QStringLiteral("bad server response");
    case NetworkErrorCode::secureConnectionFailed:
        return QStringLiteral(
            "An SSL error has occurred and a secure connection to the server cannot be made.");
    case NetworkErrorCode::serverCertificateHasBadDate:
        return QStringLiteral("The certificate for this server has expired.");
    case NetworkErrorCode::serverCertificateUntrusted:
        return QStringLiteral("The certificate for this server is invalid.");
    case NetworkErrorCode::serverCertificateHasUnknownRoot:
        return QStringLiteral(
            "The certificate for this server was signed by an unknown certifying authority.");
    case NetworkErrorCode::serverCertificateNotYetValid:
        return QStringLiteral("The certificate for this server is not yet valid.");
    default:
        return QStringLiteral("An unknown error occurred.");
    }
}

// X.509 verification results (OpenSSL's X509_V_ERR_* values).
enum X509VerifyResult : long {
    unableToGetIssuerCert = 2,
    certNotYetValid = 9,
    certHasExpired = 10,
    depthZeroSelfSignedCert = 18,
    selfSignedCertInChain = 19,
    unableToGetIssuerCertLocally = 20,
};

NetworkErrorCode certificateErrorCode(long verifyResult) {
    switch (verifyResult) {
    case certHasExpired:
        return NetworkErrorCode::serverCertificateHasBadDate;
    case certNotYetValid:
        return NetworkErrorCode::serverCertificateNotYetValid;
    case depthZeroSelfSignedCert:
    case selfSignedCertInChain:
    case unableToGetIssuerCertLocally:
    case unableToGetIssuerCert:
        return NetworkErrorCode::serverCertificateHasUnknownRoot;
    default:
        return NetworkErrorCode::serverCertificateUntrusted;
    }
}

// A server that refuses an upload may answer and close at once: the next write then fails, so
// let libcurl read what has arrived before it writes.
int pendingInput(curl_socket_t socket) {
    pollfd watched{.fd = socket, .events = POLLIN, .revents = 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) ? CURL_CSELECT_IN : 0;
}

bool isEarlyAnswerCandidate(CURLcode code) {
    return code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR;
}

bool fitsOneHeaderLine(const QByteArray& text) {
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

// A line break would end the header and begin another (a key pasted with one would add headers
// of its own), a NUL would cut it short: such a request is never sent. Values are not logged,
// they carry keys.
void refuseHeadersThatWouldSplit(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers) {
        if (fitsOneHeaderLine(name) && fitsOneHeaderLine(value))
            continue;
        const QString which = fitsOneHeaderLine(name)
                                  ? QStringLiteral("the header ") + QString::fromLatin1(name)
                                  : QStringLiteral("a header name");
        log.error(QStringLiteral("%1 to %2 refused: %3 holds a line break or NUL")
                      .arg(QString::fromLatin1(request.method), request.url.host(), which));
        throw NetworkError(NetworkErrorCode::badURL,
                           QStringLiteral("The request holds a header that cannot be sent."));
    }
}

} // namespace

NetworkErrorCode networkErrorCode(CURLcode code, long verifyResult) {
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return NetworkErrorCode::cancelled;
    case CURLE_URL_MALFORMAT:
        return NetworkErrorCode::badURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return NetworkErrorCode::unsupportedURL;
    case CURLE_OPERATION_TIMEDOUT:
        return NetworkErrorCode::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return NetworkErrorCode::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
    case CURLE_INTERFACE_FAILED:
        return NetworkErrorCode::cannotConnectToHost;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_QUIC_CONNECT_ERROR:
        return NetworkErrorCode::networkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS:
        return NetworkErrorCode::httpTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_UNKNOWN_OPTION:
    case CURLE_RANGE_ERROR:
        return NetworkErrorCode::badServerResponse;
    case CURLE_PEER_FAILED_VERIFICATION:
        return certificateErrorCode(verifyResult);
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return NetworkErrorCode::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return NetworkErrorCode::secureConnectionFailed;
    default:
        return NetworkErrorCode::unknown;
    }
}

NetworkError makeNetworkError(NetworkErrorCode code) {
    return NetworkError(code, describe(code));
}

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

HttpClient& HttpClient::shared() {
    static CurlHttpClient* client = new CurlHttpClient();
    return *client;
}

struct CurlHttpClient::Transfer {
    enum class Body { none, buffer, stream };

    ~Transfer() {
        curl_slist_free_all(headerList);
        if (easy)
            curl_easy_cleanup(easy);
    }

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    HttpRequest request;
    Body body = Body::none;
    QByteArray uploadBytes;
    std::shared_ptr<AsyncSlot<HttpResponse>> result = AsyncSlot<HttpResponse>::create();

    // Streamed body: bytes queued by the pump and not yet handed to libcurl.
    ChunkReader reader;
    QByteArray pending;
    qsizetype pendingOffset = 0;
    bool streamEnded = false;
    bool bodySent = false;
    bool sendingPaused = false;
    // The server's final answer has begun: the rest of a streamed body is not wanted any more.
    bool answerStarted = false;
    std::function<void()> resumeSending;
    std::exception_ptr streamError;
    std::stop_source pumpStop;

    // Requests with a body: an inactivity watchdog while the body is sent, then a deadline for
    // the whole answer, which received bytes do not push back.
    std::unique_ptr<QTimer> watchdog;
    std::unique_ptr<QTimer> answerDeadline;

    HttpHeaders responseHeaders;
    QByteArray responseBody;
    bool answerTooLarge = false;

    void noteProgress() {
        if (watchdog && !answerDeadline->isActive())
            watchdog->start();
    }

    void startAnswerDeadline() {
        if (!answerDeadline || answerDeadline->isActive())
            return;
        watchdog->stop();
        answerDeadline->start();
    }
};

struct CurlHttpClient::SocketWatch {
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* userdata) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(userdata);
    if (transfer->responseBody.size() + qsizetype(size * count) >
        transfer->request.maxResponseBytes) {
        transfer->answerTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer->responseBody.append(data, qsizetype(size * count));
    transfer->noteProgress();
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* userdata) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(userdata);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    transfer->noteProgress();
    if (line.startsWith("HTTP/")) {
        // A new response begins (after an interim or redirect answer): keep only the last one's.
        transfer->responseHeaders.clear();
        const int status = line.split(' ').value(1).toInt();
        if (status >= 200 && !transfer->answerStarted) {
            transfer->answerStarted = true;
            // A paused body would keep the finished transfer open: let the read callback end it.
            if (transfer->sendingPaused && transfer->resumeSending)
                postToMain(transfer->resumeSending);
        }
    } else if (const auto colon = line.indexOf(':'); colon > 0) {
        transfer->responseHeaders.append(
            {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return size * count;
}

size_t onRead(char* buffer, size_t size, size_t count, void* userdata) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(userdata);
    if (transfer->streamError)
        return CURL_READFUNC_ABORT;
    if (transfer->answerStarted)
        return 0;
    const qsizetype available = transfer->pending.size() - transfer->pendingOffset;
    if (available == 0) {
        if (transfer->streamEnded) {
            transfer->bodySent = true;
            transfer->startAnswerDeadline();
            return 0;
        }
        transfer->sendingPaused = true;
        return CURL_READFUNC_PAUSE;
    }
    const qsizetype taken = std::min(available, qsizetype(size * count));
    std::memcpy(buffer, transfer->pending.constData() + transfer->pendingOffset, size_t(taken));
    transfer->pendingOffset += taken;
    if (transfer->pendingOffset == transfer->pending.size()) {
        transfer->pending.clear();
        transfer->pendingOffset = 0;
    }
    transfer->noteProgress();
    return size_t(taken);
}

bool bodyFullySent(const CurlHttpClient::Transfer& transfer) {
    switch (transfer.body) {
    case CurlHttpClient::Transfer::Body::none:
        return true;
    case CurlHttpClient::Transfer::Body::buffer: {
        curl_off_t sent = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        return sent >= curl_off_t(transfer.uploadBytes.size());
    }
    case CurlHttpClient::Transfer::Body::stream:
        return transfer.bodySent;
    }
    return true;
}

// Called by libcurl after every step of a transfer: the moment the whole body is out (or the
// server has begun its answer early) starts the answer's deadline.
int onProgress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(userdata);
    if (transfer->answerStarted || bodyFullySent(*transfer))
        transfer->startAnswerDeadline();
    return 0;
}

} // namespace

CurlHttpClient::CurlHttpClient(QString caBundlePath, QObject* parent)
    : QObject(parent), m_caBundlePath(std::move(caBundlePath)) {
    initialiseCurlOnce();
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlHttpClient::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlHttpClient::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
}

CurlHttpClient::~CurlHttpClient() {
    auto transfers = m_transfers;
    for (auto& [easy, transfer] : transfers)
        abort(transfer, std::make_exception_ptr(makeNetworkError(NetworkErrorCode::cancelled)));
    for (auto* watch : std::as_const(m_sockets))
        delete watch;
    curl_multi_cleanup(m_multi);
}

QCoro::Task<HttpResponse> CurlHttpClient::send(HttpRequest request, std::stop_token token) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    return perform(std::move(transfer), std::move(token));
}

QCoro::Task<HttpResponse> CurlHttpClient::upload(HttpRequest request, QByteArray body,
                                                 std::stop_token token) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    transfer->body = Transfer::Body::buffer;
    transfer->uploadBytes = std::move(body);
    return perform(std::move(transfer), std::move(token));
}

QCoro::Task<HttpResponse> CurlHttpClient::stream(HttpRequest request, ChunkReader body,
                                                 std::stop_token token) {
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    transfer->body = Transfer::Body::stream;
    transfer->reader = std::move(body);
    return perform(std::move(transfer), std::move(token));
}

QCoro::Task<HttpResponse> CurlHttpClient::perform(std::shared_ptr<Transfer> transfer,
                                                  std::stop_token token) {
    if (token.stop_requested())
        throw makeNetworkError(NetworkErrorCode::cancelled);
    refuseHeadersThatWouldSplit(transfer->request);
    start(transfer);
    auto result = transfer->result;
    std::weak_ptr<Transfer> weak = transfer;
    QPointer<CurlHttpClient> self(this);
    transfer.reset();
    // Fail at once, then abort the transfer on the main thread outside whatever runs now.
    std::stop_callback onStop(token, [result, weak, self] {
        auto error = std::make_exception_ptr(makeNetworkError(NetworkErrorCode::cancelled));
        result->fail(error);
        postToMain([weak, self, error] {
            if (auto running = weak.lock(); running && self)
                self->abort(running, error);
        });
    });
    co_return co_await result->wait();
}

namespace {

// The body pump: moves chunks from the stream into the transfer's queue and resumes sending.
QCoro::Task<> pumpBody(std::shared_ptr<CurlHttpClient::Transfer> transfer,
                       std::function<void()> resume, std::stop_token stop) {
    try {
        while (!stop.stop_requested()) {
            auto chunk = co_await transfer->reader.next(stop);
            if (stop.stop_requested())
                break;
            if (!chunk)
                transfer->streamEnded = true;
            else
                transfer->pending.append(*chunk);
            resume();
            if (!chunk)
                break;
        }
    } catch (...) {
        if (!stop.stop_requested()) {
            transfer->streamError = std::current_exception();
            resume();
        }
    }
}

} // namespace

void CurlHttpClient::start(const std::shared_ptr<Transfer>& transfer) {
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    const HttpRequest& request = transfer->request;

    const QByteArray url = request.url.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caBundlePath.isEmpty()) {
        const QByteArray path = m_caBundlePath.toLocal8Bit();
        curl_easy_setopt(easy, CURLOPT_CAINFO, path.constData());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (request.followRedirects) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());

    const auto timeoutMs = long(request.timeout.count());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);

    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        transfer->headerList =
            curl_slist_append(transfer->headerList, (name + ": " + value).constData());
        hasContentType = hasContentType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    // libcurl would label every POST body as a form otherwise.
    if (!hasContentType && transfer->body != Transfer::Body::none)
        transfer->headerList = curl_slist_append(transfer->headerList, "Content-Type:");

    switch (transfer->body) {
    case Transfer::Body::none:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        break;
    case Transfer::Body::buffer:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         curl_off_t(transfer->uploadBytes.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->uploadBytes.constData());
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        break;
    case Transfer::Body::stream:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, transfer.get());
        transfer->headerList =
            curl_slist_append(transfer->headerList, "Transfer-Encoding: chunked");
        transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        break;
    }
    const QByteArray defaultMethod = transfer->body == Transfer::Body::none ? "GET" : "POST";
    if (request.method != defaultMethod)
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    if (transfer->body != Transfer::Body::none) {
        transfer->watchdog = makeTimeout(transfer);
        transfer->answerDeadline = makeTimeout(transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
        transfer->watchdog->start();
    }

    m_transfers[easy] = transfer;
    curl_multi_add_handle(m_multi, easy);

    if (transfer->body == Transfer::Body::stream) {
        std::weak_ptr<Transfer> weak = transfer;
        QPointer<CurlHttpClient> self(this);
        transfer->resumeSending = [self, weak] {
            if (auto running = weak.lock(); running && self)
                self->resumeSending(*running);
        };
        pumpBody(transfer, transfer->resumeSending, transfer->pumpStop.get_token());
    }
}

std::unique_ptr<QTimer> CurlHttpClient::makeTimeout(const std::shared_ptr<Transfer>& transfer) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setInterval(transfer->request.timeout);
    std::weak_ptr<Transfer> weak = transfer;
    connect(timer.get(), &QTimer::timeout, this, [this, weak] {
        if (auto running = weak.lock())
            abort(running, std::make_exception_ptr(makeNetworkError(NetworkErrorCode::timedOut)));
    });
    return timer;
}

void CurlHttpClient::resumeSending(Transfer& transfer) {
    if (!transfer.sendingPaused || !m_transfers.contains(transfer.easy))
        return;
    transfer.sendingPaused = false;
    curl_easy_pause(transfer.easy, CURLPAUSE_CONT);
}

void CurlHttpClient::release(const std::shared_ptr<Transfer>& transfer) {
    curl_multi_remove_handle(m_multi, transfer->easy);
    m_transfers.erase(transfer->easy);
    transfer->pumpStop.request_stop();
    transfer->watchdog.reset();
    transfer->answerDeadline.reset();
    // Dropping the reader tells the body's writer that nobody reads any more.
    transfer->reader = ChunkReader();
}

void CurlHttpClient::abort(const std::shared_ptr<Transfer>& transfer, std::exception_ptr error) {
    if (!m_transfers.contains(transfer->easy))
        return;
    release(transfer);
    transfer->result->fail(std::move(error));
}

void CurlHttpClient::finish(CURL* easy, CURLcode code) {
    const auto found = m_transfers.find(easy);
    if (found == m_transfers.end())
        return;
    const std::shared_ptr<Transfer> transfer = found->second;
    release(transfer);

    if (transfer->answerTooLarge) {
        log.error(
            QStringLiteral("%1 to %2 refused: the answer exceeds %3 bytes")
                .arg(QString::fromLatin1(transfer->request.method), transfer->request.url.host())
                .arg(transfer->request.maxResponseBytes));
        transfer->result->fail(
            std::make_exception_ptr(makeNetworkError(NetworkErrorCode::badServerResponse)));
        return;
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const bool bodyUnsent = !bodyFullySent(*transfer);
    // A server may answer (401 right after the headers) and close while the body is still
    // being sent: its answer says more than the send error.
    const bool earlyAnswer = status > 0 && bodyUnsent && isEarlyAnswerCandidate(code);
    if (code == CURLE_OK || earlyAnswer) {
        HttpResponse response;
        response.statusCode = int(status);
        response.headers = std::move(transfer->responseHeaders);
        response.body = std::move(transfer->responseBody);
        char* finalUrl = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
        response.url = finalUrl ? QUrl::fromEncoded(finalUrl) : transfer->request.url;
        transfer->result->complete(std::move(response));
        return;
    }
    if (transfer->streamError) {
        transfer->result->fail(transfer->streamError);
        return;
    }
    long verifyResult = 0;
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    long osError = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError);
    auto errorCode = networkErrorCode(code, verifyResult);
    if (code == CURLE_COULDNT_CONNECT && (osError == ENETUNREACH || osError == ENETDOWN))
        errorCode = NetworkErrorCode::notConnectedToInternet;
    log.info(QStringLiteral("%1 to %2 failed: %3")
                 .arg(QString::fromLatin1(transfer->request.method), transfer->request.url.host(),
                      QString::fromUtf8(curl_easy_strerror(code))));
    transfer->result->fail(std::make_exception_ptr(makeNetworkError(errorCode)));
}

void CurlHttpClient::drive(curl_socket_t socket, int events) {
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE)
            finish(message->easy_handle, message->data.result);
    }
}

int CurlHttpClient::onSocket(CURL*, curl_socket_t socket, int what, void* client, void*) {
    static_cast<CurlHttpClient*>(client)->watchSocket(socket, what);
    return 0;
}

int CurlHttpClient::onTimer(CURLM*, long milliseconds, void* client) {
    static_cast<CurlHttpClient*>(client)->scheduleTimeout(milliseconds);
    return 0;
}

void CurlHttpClient::scheduleTimeout(long milliseconds) {
    if (milliseconds < 0)
        m_timer.stop();
    else
        m_timer.start(int(std::min<long>(milliseconds, std::numeric_limits<int>::max())));
}

void CurlHttpClient::watchSocket(curl_socket_t socket, int what) {
    SocketWatch* watch = m_sockets.value(socket);
    if (what == CURL_POLL_REMOVE) {
        if (watch) {
            m_sockets.remove(socket);
            // The notifier may be the one whose signal is being handled right now.
            for (auto* notifier : {watch->read.release(), watch->write.release()}) {
                if (notifier) {
                    notifier->setEnabled(false);
                    notifier->deleteLater();
                }
            }
            delete watch;
        }
        return;
    }
    if (!watch) {
        watch = new SocketWatch;
        watch->read = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        watch->write = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        connect(watch->read.get(), &QSocketNotifier::activated, this,
                [this, socket] { drive(socket, CURL_CSELECT_IN); });
        connect(watch->write.get(), &QSocketNotifier::activated, this,
                [this, socket] { drive(socket, CURL_CSELECT_OUT | pendingInput(socket)); });
        m_sockets.insert(socket, watch);
    }
    watch->read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    watch->write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

} // namespace tavrel
