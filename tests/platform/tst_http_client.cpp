#include "platform/linux/curl_http_client.h"
#include "support/await.h"
#include "support/imitation_server.h"
#include "support/log_capture.h"

#include <QTest>
#include <QTimer>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(CURLcode)
Q_DECLARE_METATYPE(NetworkErrorCode)

namespace {

HttpRequest request(const QUrl& url, QByteArray method = "GET") {
    HttpRequest result;
    result.url = url;
    result.method = std::move(method);
    return result;
}

NetworkErrorCode failureCode(QCoro::Task<HttpResponse> task) {
    try {
        testing::await(std::move(task));
    } catch (const NetworkError& error) {
        return error.code();
    }
    return NetworkErrorCode::unknown;
}

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getSendsHeadersAndReturnsTheAnswer() {
        ImitationServer server;
        server.enqueue({.status = 201, .body = "hello", .headers = {{"X-Answer", "yes"}}});
        CurlHttpClient client;
        auto sent = request(server.url("/v1/user?x=1"));
        sent.headers = {{"xi-api-key", "secret"}};

        const HttpResponse response = testing::await(client.send(sent));

        QCOMPARE(response.statusCode, 201);
        QCOMPARE(response.body, QByteArray("hello"));
        QCOMPARE(response.header("x-answer"), QByteArray("yes"));
        QCOMPARE(response.url, server.url("/v1/user?x=1"));
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest seen = server.requests().at(0);
        QCOMPARE(seen.method, QByteArray("GET"));
        QCOMPARE(seen.path, QByteArray("/v1/user?x=1"));
        QCOMPARE(seen.header("xi-api-key"), QByteArray("secret"));
        QCOMPARE(seen.headerCount("xi-api-key"), 1);
        QVERIFY(seen.body.isEmpty());
    }

    void errorStatusesAreResponses() {
        ImitationServer server;
        server.enqueue({.status = 500, .body = "down"});
        CurlHttpClient client;
        const HttpResponse response = testing::await(client.send(request(server.url("/"))));
        QCOMPARE(response.statusCode, 500);
        QCOMPARE(response.body, QByteArray("down"));
    }

    void redirectsAreNotFollowed() {
        ImitationServer server;
        server.enqueue({.status = 302, .headers = {{"Location", "/elsewhere"}}});
        CurlHttpClient client;
        const HttpResponse response = testing::await(client.send(request(server.url("/start"))));
        QCOMPARE(response.statusCode, 302);
        QCOMPARE(server.requests().size(), 1);
    }

    void uploadSendsTheWholeBuffer() {
        ImitationServer server;
        CurlHttpClient client;
        QByteArray body(200'000, 'a');
        body[0] = 'b';
        auto sent = request(server.url("/v1/audio/transcriptions"), "POST");
        sent.headers = {{"Content-Type", "multipart/form-data; boundary=x"}};

        const HttpResponse response = testing::await(client.upload(sent, body));

        QCOMPARE(response.statusCode, 200);
        const RecordedRequest seen = server.requests().at(0);
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.header("Content-Length"), QByteArray::number(body.size()));
        QCOMPARE(seen.header("Content-Type"), QByteArray("multipart/form-data; boundary=x"));
        QVERIFY(seen.complete);
        QCOMPARE(seen.body, body);
    }

    void uploadKeepsAnotherMethod() {
        ImitationServer server;
        CurlHttpClient client;
        testing::await(client.upload(request(server.url("/x"), "PUT"), "{}"));
        QCOMPARE(server.requests().at(0).method, QByteArray("PUT"));
        QCOMPARE(server.requests().at(0).body, QByteArray("{}"));
    }

    void streamedBodyIsSentWhileItIsWritten() {
        ImitationServer server;
        server.enqueue({.status = 200, .body = R"({"text":"hi"})"});
        CurlHttpClient client;
        auto [writer, reader] = makeChunkStream();
        auto call =
            client.stream(request(server.url("/v1/speech-to-text"), "POST"), std::move(reader));
        std::optional<HttpResponse> response;
        auto receive = [&]() -> QCoro::Task<> { response = co_await std::move(call); };
        auto waiting = receive();

        writer.yield("head-");
        QTRY_COMPARE(server.requests().value(0).body, QByteArray("head-"));
        QVERIFY(!server.requests().at(0).complete);
        writer.yield("");
        writer.yield("audio-");
        writer.yield("tail");
        QTRY_COMPARE(server.requests().at(0).body, QByteArray("head-audio-tail"));
        writer.finish();

        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->statusCode, 200);
        QCOMPARE(response->body, QByteArray(R"({"text":"hi"})"));
        const RecordedRequest seen = server.requests().at(0);
        QVERIFY(seen.complete);
        QCOMPARE(seen.header("Transfer-Encoding"), QByteArray("chunked"));
        QCOMPARE(seen.headerCount("Content-Length"), 0);
        QCOMPARE(seen.headerCount("Content-Type"), 0);
    }

    void streamFailureFailsTheRequestWithTheStreamsError() {
        ImitationServer server;
        CurlHttpClient client;
        auto [writer, reader] = makeChunkStream();
        writer.yield("partial");
        auto call = client.stream(request(server.url("/stream"), "POST"), std::move(reader));
        QTimer::singleShot(50ms, [writer] {
            writer.fail(std::make_exception_ptr(Error(QStringLiteral("microphone gone"))));
        });
        try {
            testing::await(std::move(call));
            QFAIL("expected the stream's error");
        } catch (const NetworkError&) {
            QFAIL("expected the stream's error, not a network error");
        } catch (const Error& error) {
            QCOMPARE(error.localizedDescription(), QStringLiteral("microphone gone"));
        }
    }

    void earlyAnswerWinsOverTheUnfinishedBody() {
        ImitationServer server;
        server.enqueue({.status = 401, .body = "bad key", .answerBeforeBody = true});
        CurlHttpClient client;
        auto [writer, reader] = makeChunkStream();
        writer.yield("head");

        const HttpResponse response = testing::await(
            client.stream(request(server.url("/v1/speech-to-text"), "POST"), std::move(reader)));

        QCOMPARE(response.statusCode, 401);
        QCOMPARE(response.body, QByteArray("bad key"));
        QVERIFY(writer.isTerminated());
    }

    // The server answers and closes while much of the body is still to be sent: its answer,
    // not the failed write, is the outcome.
    void earlyAnswerWinsWhenTheServerClosesAtOnce_data() {
        QTest::addColumn<bool>("streamed");
        QTest::newRow("streamed body") << true;
        QTest::newRow("whole body") << false;
    }

    void earlyAnswerWinsWhenTheServerClosesAtOnce() {
        QFETCH(bool, streamed);
        ImitationServer server;
        server.enqueue({.status = 401,
                        .body = "bad key",
                        .answerBeforeBody = true,
                        .closeAfterEarlyAnswer = true});
        CurlHttpClient client;
        const QByteArray piece(64 * 1024, 'a');
        auto [writer, reader] = makeChunkStream();
        for (int i = 0; i < 64; ++i)
            writer.yield(piece);
        QTimer flowing;
        connect(&flowing, &QTimer::timeout, [writer, piece] { writer.yield(piece); });
        flowing.start(1);
        const auto sent = request(server.url("/v1/upload"), "POST");

        const HttpResponse response =
            testing::await(streamed ? client.stream(sent, std::move(reader))
                                    : client.upload(sent, piece.repeated(256)));

        QCOMPARE(response.statusCode, 401);
        QCOMPARE(response.body, QByteArray("bad key"));
    }

    void cancellingAbortsTheTransfer() {
        ImitationServer server;
        server.enqueue({.delay = 10s});
        CurlHttpClient client;
        std::stop_source stop;
        QTimer::singleShot(50ms, [&stop] { stop.request_stop(); });
        QCOMPARE(failureCode(client.send(request(server.url("/slow")), stop.get_token())),
                 NetworkErrorCode::cancelled);
    }

    void cancellingAStreamedRequestReleasesTheBody() {
        ImitationServer server;
        CurlHttpClient client;
        auto [writer, reader] = makeChunkStream();
        bool terminated = false;
        writer.onTermination([&terminated] { terminated = true; });
        std::stop_source stop;
        auto call = client.stream(request(server.url("/stream"), "POST"), std::move(reader),
                                  stop.get_token());
        writer.yield("some audio");
        QTimer::singleShot(50ms, [&stop] { stop.request_stop(); });
        QCOMPARE(failureCode(std::move(call)), NetworkErrorCode::cancelled);
        QTRY_VERIFY(terminated);
    }

    void alreadyCancelledTokenSendsNothing() {
        ImitationServer server;
        CurlHttpClient client;
        std::stop_source stop;
        stop.request_stop();
        QCOMPARE(failureCode(client.send(request(server.url("/")), stop.get_token())),
                 NetworkErrorCode::cancelled);
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    // A header that would split into two or end the head early is never sent: the request
    // fails at once, whatever kind of body it has.
    void headersThatWouldSplitAreRefused_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("method");
        const QByteArray injected = "secret\r\nX-Injected: yes";
        QTest::newRow("CR LF in a value")
            << QByteArray("xi-api-key") << injected << QByteArray("GET");
        QTest::newRow("lone LF in a value")
            << QByteArray("xi-api-key") << QByteArray("secret\nX-Injected: yes")
            << QByteArray("GET");
        QTest::newRow("lone CR in a value")
            << QByteArray("xi-api-key") << QByteArray("secret\rend") << QByteArray("GET");
        QTest::newRow("NUL in a value") << QByteArray("Authorization")
                                        << QByteArray("Bearer sec\0ret", 14) << QByteArray("GET");
        QTest::newRow("CR LF in a name") << QByteArray("X-Injected: yes\r\nxi-api-key")
                                         << QByteArray("secret") << QByteArray("GET");
        QTest::newRow("upload") << QByteArray("Authorization") << "Bearer " + injected
                                << QByteArray("POST");
        QTest::newRow("stream") << QByteArray("xi-api-key") << injected << QByteArray("STREAM");
    }
    void headersThatWouldSplitAreRefused() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, method);
        LogCapture logs;
        ImitationServer server;
        CurlHttpClient client;
        auto sent = request(server.url("/v1/user"), method == "GET" ? "GET" : "POST");
        sent.headers = {{"Accept", "application/json"}, {name, value}};
        NetworkErrorCode code = NetworkErrorCode::cancelled;
        if (method == "GET") {
            code = failureCode(client.send(sent));
        } else if (method == "POST") {
            code = failureCode(client.upload(sent, "body"));
        } else {
            auto [writer, reader] = makeChunkStream();
            bool terminated = false;
            writer.onTermination([&terminated] { terminated = true; });
            writer.yield("audio");
            code = failureCode(client.stream(sent, std::move(reader)));
            QTRY_VERIFY(terminated);
        }
        QCOMPARE(code, NetworkErrorCode::badURL);
        QTest::qWait(100);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!logs.contains(QStringLiteral("secret")));
        QVERIFY(!logs.contains(QStringLiteral("X-Injected")));
    }

    void slowAnswerTimesOut() {
        ImitationServer server;
        server.enqueue({.delay = 5s});
        CurlHttpClient client;
        auto sent = request(server.url("/slow"));
        sent.timeout = 200ms;
        QCOMPARE(failureCode(client.send(sent)), NetworkErrorCode::timedOut);
    }

    void idleStreamTimesOut() {
        ImitationServer server;
        CurlHttpClient client;
        auto [writer, reader] = makeChunkStream();
        auto sent = request(server.url("/stream"), "POST");
        sent.timeout = 300ms;
        QCOMPARE(failureCode(client.stream(sent, std::move(reader))), NetworkErrorCode::timedOut);
    }

    // The time-out of a streamed body is for inactivity: a body that keeps flowing for longer
    // than it is never cut.
    void flowingStreamOutlastsItsTimeout() {
        ImitationServer server;
        CurlHttpClient client;
        auto [writer, reader] = makeChunkStream();
        auto sent = request(server.url("/stream"), "POST");
        sent.timeout = 400ms;
        QTimer ticker;
        int ticks = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&, writer = writer] {
            if (++ticks < 10) {
                writer.yield("tick");
            } else {
                writer.finish();
                ticker.stop();
            }
        });
        ticker.start(100ms);
        const HttpResponse response = testing::await(client.stream(sent, std::move(reader)));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(server.requests().at(0).body.size(), 9 * 4);
    }

    // Once the body is out, the whole answer must arrive within the time-out: bytes that
    // trickle in do not push it back, and silence after the body ends the request too.
    void answerAfterTheBodyMustArriveInTime_data() {
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<bool>("trickles");
        QTest::newRow("whole body, trickling answer") << false << true;
        QTest::newRow("streamed body, trickling answer") << true << true;
        QTest::newRow("whole body, no answer") << false << false;
        QTest::newRow("streamed body, no answer") << true << false;
    }

    void answerAfterTheBodyMustArriveInTime() {
        QFETCH(bool, streamed);
        QFETCH(bool, trickles);
        ImitationServer server;
        if (trickles)
            server.enqueue({.body = QByteArray(100, 'x'), .trickleInterval = 50ms});
        else
            server.enqueue({.delay = 1h});
        CurlHttpClient client;
        auto sent = request(server.url("/v1/speech-to-text"), "POST");
        sent.timeout = 500ms;
        auto [writer, reader] = makeChunkStream();
        writer.yield("audio");
        writer.finish();

        QCOMPARE(failureCode(streamed ? client.stream(sent, std::move(reader))
                                      : client.upload(sent, "audio")),
                 NetworkErrorCode::timedOut);
        QVERIFY(server.requests().at(0).complete);
    }

    void answerLargerThanTheCapIsRefused_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<bool>("refused");
        QTest::newRow("bodiless, at the cap") << QByteArray("GET") << 4096 << false;
        QTest::newRow("bodiless, over the cap") << QByteArray("GET") << 4097 << true;
        QTest::newRow("whole body, over the cap") << QByteArray("POST") << 100'000 << true;
        QTest::newRow("streamed body, over the cap") << QByteArray("STREAM") << 100'000 << true;
    }

    void answerLargerThanTheCapIsRefused() {
        QFETCH(QByteArray, method);
        QFETCH(int, bodySize);
        QFETCH(bool, refused);
        ImitationServer server;
        server.enqueue({.body = QByteArray(bodySize, 'x')});
        CurlHttpClient client;
        auto sent = request(server.url("/v1/speech-to-text"), method == "GET" ? "GET" : "POST");
        sent.maxResponseBytes = 4096;
        auto [writer, reader] = makeChunkStream();
        writer.finish();
        auto call = method == "GET"    ? client.send(sent)
                    : method == "POST" ? client.upload(sent, "audio")
                                       : client.stream(sent, std::move(reader));
        if (refused) {
            QCOMPARE(failureCode(std::move(call)), NetworkErrorCode::badServerResponse);
        } else {
            QCOMPARE(testing::await(std::move(call)).body.size(), bodySize);
        }
    }

    void closedConnectionIsLost() {
        ImitationServer server;
        server.enqueue({.closeWithoutAnswer = true});
        CurlHttpClient client;
        QCOMPARE(failureCode(client.send(request(server.url("/")))),
                 NetworkErrorCode::networkConnectionLost);
    }

    void refusedConnectionCannotConnect() {
        QUrl url;
        {
            ImitationServer closed;
            url = closed.url("/");
        }
        CurlHttpClient client;
        QCOMPARE(failureCode(client.send(request(url))), NetworkErrorCode::cannotConnectToHost);
    }

    void failuresNeverLogHeadersOrPaths() {
        LogCapture logs;
        ImitationServer server;
        server.enqueue({.closeWithoutAnswer = true});
        CurlHttpClient client;
        auto sent = request(server.url("/secret-path?token=secret-query"));
        sent.headers = {{"Authorization", "Bearer secret-key"}};
        failureCode(client.send(sent));
        QVERIFY(!logs.entries().isEmpty());
        QVERIFY(!logs.contains(QStringLiteral("secret")));
    }

    void curlCodesMapToNetworkErrorCodes_data() {
        QTest::addColumn<CURLcode>("curlCode");
        QTest::addColumn<long>("verifyResult");
        QTest::addColumn<NetworkErrorCode>("expected");
        const auto row = [](const char* name, CURLcode code, long verify, NetworkErrorCode e) {
            QTest::newRow(name) << code << verify << e;
        };
        using C = NetworkErrorCode;
        row("timed out", CURLE_OPERATION_TIMEDOUT, 0, C::timedOut);
        row("no host", CURLE_COULDNT_RESOLVE_HOST, 0, C::cannotFindHost);
        row("refused", CURLE_COULDNT_CONNECT, 0, C::cannotConnectToHost);
        row("send", CURLE_SEND_ERROR, 0, C::networkConnectionLost);
        row("recv", CURLE_RECV_ERROR, 0, C::networkConnectionLost);
        row("nothing", CURLE_GOT_NOTHING, 0, C::networkConnectionLost);
        row("partial", CURLE_PARTIAL_FILE, 0, C::networkConnectionLost);
        row("tls", CURLE_SSL_CONNECT_ERROR, 0, C::secureConnectionFailed);
        row("hostname mismatch", CURLE_PEER_FAILED_VERIFICATION, 62, C::serverCertificateUntrusted);
        row("unknown root", CURLE_PEER_FAILED_VERIFICATION, 20, C::serverCertificateHasUnknownRoot);
        row("self-signed", CURLE_PEER_FAILED_VERIFICATION, 18, C::serverCertificateHasUnknownRoot);
        row("expired", CURLE_PEER_FAILED_VERIFICATION, 10, C::serverCertificateHasBadDate);
        row("not yet valid", CURLE_PEER_FAILED_VERIFICATION, 9, C::serverCertificateNotYetValid);
        row("our abort", CURLE_ABORTED_BY_CALLBACK, 0, C::cancelled);
        row("redirects", CURLE_TOO_MANY_REDIRECTS, 0, C::httpTooManyRedirects);
        row("weird reply", CURLE_WEIRD_SERVER_REPLY, 0, C::badServerResponse);
        row("bad url", CURLE_URL_MALFORMAT, 0, C::badURL);
        row("scheme", CURLE_UNSUPPORTED_PROTOCOL, 0, C::unsupportedURL);
        row("out of memory", CURLE_OUT_OF_MEMORY, 0, C::unknown);
    }

    void curlCodesMapToNetworkErrorCodes() {
        QFETCH(CURLcode, curlCode);
        QFETCH(long, verifyResult);
        QFETCH(NetworkErrorCode, expected);
        QCOMPARE(networkErrorCode(curlCode, verifyResult), expected);
        QVERIFY(!makeNetworkError(expected).localizedDescription().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
