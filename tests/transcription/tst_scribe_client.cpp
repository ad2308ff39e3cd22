#include "credentials/transcription_error.h"
#include "platform/linux/curl_http_client.h"
#include "stt_test_support.h"
#include "transcription/scribe_client.h"

#include <QTest>
#include <QTimer>

using namespace tavrel;
using namespace tavrel::testing;

using Fields = QList<QPair<QByteArray, QByteArray>>;
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ImitationReply)

namespace {

constexpr auto elevenLabs = APIKeyProvider::elevenLabs;

// The head for language "fr", an instruction with quotes and two key terms.
const QByteArray goldenHead =
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"model_id\"\r\n\r\nscribe_v2\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file_format\"\r\n\r\npcm_s16le_16\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"no_verbatim\"\r\n\r\ntrue\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"tag_audio_events\"\r\n\r\nfalse\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"temperature\"\r\n\r\n0\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"keyterms\"\r\n\r\nTavrel\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"keyterms\"\r\n\r\nJean Luc\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"language_code\"\r\n\r\nfr\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"transcript_edit\"\r\n\r\n"
    "Fix \"names\"\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.pcm\"\r\n"
    "Content-Type: application/octet-stream\r\n\r\n";

QByteArray pcm(qsizetype size, char seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

QByteArray closingLine(const QByteArray& boundary) {
    return "\r\n--" + boundary + "--\r\n";
}

} // namespace

class TestScribeClient : public QObject {
    Q_OBJECT

private:
    CurlHttpClient m_http;

    ScribeClient clientFor(const ImitationServer& server,
                           std::optional<QString> languageCode = std::nullopt,
                           std::optional<QString> transcriptEdit = std::nullopt) {
        return ScribeClient(std::move(languageCode), std::move(transcriptEdit), m_http,
                            server.url(QStringLiteral("/v1/speech-to-text")));
    }

    // The error a transcription fails with when the provider answers status and body.
    std::optional<TranscriptionError> errorForReply(int status, const QByteArray& body) {
        ImitationServer server;
        server.enqueue({.status = status, .body = body});
        ScribeClient client = clientFor(server);
        return errorAs<TranscriptionError>(
            failureOf(client.transcribe(singleChunkStream("pcm"), {})));
    }

private Q_SLOTS:
    void init() {
        Keychain().deleteAll();
        storeKey(elevenLabs, QStringLiteral(" el-key\n"));
    }

    void uploadRunsWhileTheUserSpeaks() {
        ImitationServer server;
        server.enqueue({.body = R"({"text":"bonjour","edited_transcript":{"kind":"transcript",
                                    "text":"Bonjour."}})"});
        ScribeClient client =
            clientFor(server, QStringLiteral("fr"), QStringLiteral("Fix \"names\""));
        auto [audio, reader] = makeChunkStream();
        const QByteArray first = pcm(3200, 1);
        const QByteArray second = pcm(1601, 2);

        auto transcribing = client.transcribe(
            std::move(reader), {QStringLiteral("Tavrel"), QStringLiteral("Jean Luc")});

        QTRY_VERIFY(!server.requests().isEmpty());
        const QByteArray boundary = boundaryOf(server.requests().at(0));
        const QByteArray head = QByteArray(goldenHead).replace("BOUNDARY", boundary);
        QTRY_COMPARE(server.requests().at(0).body, head);
        audio.yield(first);
        QTRY_COMPARE(server.requests().at(0).body, head + first);
        audio.yield(second);
        QTRY_COMPARE(server.requests().at(0).body, head + first + second);
        QVERIFY(!server.requests().at(0).complete);
        audio.finish();

        QCOMPARE(testing::await(std::move(transcribing)), QStringLiteral("Bonjour."));
        const RecordedRequest seen = server.requests().at(0);
        QVERIFY(seen.complete);
        QCOMPARE(seen.body, head + first + second + closingLine(boundary));
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/v1/speech-to-text"));
        QCOMPARE(seen.header("Content-Type"), "multipart/form-data; boundary=" + boundary);
        QCOMPARE(seen.header("xi-api-key"), QByteArray("el-key"));
        QCOMPARE(seen.header("Transfer-Encoding"), QByteArray("chunked"));
        QCOMPARE(seen.headerCount("Authorization"), 0);
        QVERIFY(boundary.startsWith("Boundary-"));
    }

    void oneChunkStreamSendsHeadChunkAndClosingLine() {
        ImitationServer server;
        server.enqueue({.body = R"({"text":"again"})"});
        ScribeClient client = clientFor(server);
        const QByteArray kept = pcm(5, 3);

        QCOMPARE(testing::await(client.transcribe(singleChunkStream(kept), {})),
                 QStringLiteral("again"));

        const RecordedRequest seen = server.requests().at(0);
        const QByteArray boundary = boundaryOf(seen);
        QVERIFY(seen.body.endsWith("Content-Type: application/octet-stream\r\n\r\n" + kept +
                                   closingLine(boundary)));
    }

    void formFieldsFollowTheOptions_data() {
        QTest::addColumn<std::optional<QString>>("languageCode");
        QTest::addColumn<std::optional<QString>>("transcriptEdit");
        QTest::addColumn<QStringList>("keyterms");
        QTest::addColumn<Fields>("optionalFields");
        const std::optional<QString> none;
        QTest::newRow("nothing optional") << none << none << QStringList() << Fields();
        QTest::newRow("terms in order")
            << none << none << QStringList{"b", "a", "c"}
            << Fields{{"keyterms", "b"}, {"keyterms", "a"}, {"keyterms", "c"}};
        QTest::newRow("empty language is sent") << std::optional<QString>(QString()) << none
                                                << QStringList() << Fields{{"language_code", ""}};
        QTest::newRow("instruction alone")
            << none << std::optional<QString>(QStringLiteral("Use British spelling"))
            << QStringList{"x"}
            << Fields{{"keyterms", "x"}, {"transcript_edit", "Use British spelling"}};
    }

    void formFieldsFollowTheOptions() {
        QFETCH(std::optional<QString>, languageCode);
        QFETCH(std::optional<QString>, transcriptEdit);
        QFETCH(QStringList, keyterms);
        QFETCH(Fields, optionalFields);
        ImitationServer server;
        const MultipartFormData form =
            clientFor(server, languageCode, transcriptEdit).makeFormHead(keyterms);

        const Fields fixed{{"model_id", "scribe_v2"},
                           {"file_format", "pcm_s16le_16"},
                           {"no_verbatim", "true"},
                           {"tag_audio_events", "false"},
                           {"temperature", "0"}};
        QCOMPARE(formFields(form.head(), form.boundary().toUtf8()), fixed + optionalFields);
        QVERIFY(form.head().endsWith("name=\"file\"; filename=\"audio.pcm\"\r\n"
                                     "Content-Type: application/octet-stream\r\n\r\n"));
    }

    void missingKeyFailsBeforeAnythingIsSent_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("  \n"));
    }

    void missingKeyFailsBeforeAnythingIsSent() {
        QFETCH(std::optional<QString>, stored);
        Keychain().deleteAll();
        if (stored)
            storeKey(elevenLabs, *stored);
        ImitationServer server;
        ScribeClient client = clientFor(server);

        const auto error =
            errorAs<TranscriptionError>(failureOf(client.transcribe(singleChunkStream("pcm"), {})));

        QVERIFY(error);
        QCOMPARE(error->kind(), TranscriptionError::Kind::missingAPIKey);
        QCOMPARE(error->userFacingDescription(), QStringLiteral("Missing ElevenLabs API key"));
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void replyStatusDecidesTheOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<TranscriptionError::Kind>("kind");
        QTest::addColumn<QString>("description");
        using Kind = TranscriptionError::Kind;
        QTest::newRow("401 with a nested message")
            << 401 << QByteArray(R"({"detail":{"status":"invalid_api_key","message":"Bad key"}})")
            << Kind::requestFailed << "ElevenLabs rejected the API key: Bad key";
        QTest::newRow("401 with an empty body")
            << 401 << QByteArray() << Kind::requestFailed << "Invalid ElevenLabs API key";
        QTest::newRow("429") << 429 << QByteArray(R"({"detail":"slow down"})")
                             << Kind::requestFailed
                             << "ElevenLabs rate limit reached, try again shortly";
        QTest::newRow("502 page") << 502 << QByteArray("<html>Bad gateway</html>")
                                  << Kind::requestFailed << "ElevenLabs is unavailable (502)";
        QTest::newRow("422 blank message")
            << 422 << QByteArray(R"({"message":"  "})") << Kind::requestFailed
            << R"(ElevenLabs request failed (422): {"message":"  "})";
        QTest::newRow("200 not JSON") << 200 << QByteArray("ok") << Kind::invalidResponse
                                      << "Unexpected response from ElevenLabs";
        QTest::newRow("200 without text")
            << 200 << QByteArray(R"({"language_code":"en"})") << Kind::invalidResponse
            << "Unexpected response from ElevenLabs";
        QTest::newRow("200 edited without kind")
            << 200 << QByteArray(R"({"text":"a","edited_transcript":{"text":"b"}})")
            << Kind::invalidResponse << "Unexpected response from ElevenLabs";
    }

    void replyStatusDecidesTheOutcome() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(TranscriptionError::Kind, kind);
        QFETCH(QString, description);
        const auto error = errorForReply(status, body);

        QVERIFY(error);
        QCOMPARE(error->kind(), kind);
        QCOMPARE(error->provider(), elevenLabs);
        if (kind == TranscriptionError::Kind::requestFailed)
            QCOMPARE(error->statusCode(), status);
        QCOMPARE(error->userFacingDescription(), description);
    }

    // A provider may repeat the key it refuses: what it says is kept, the key is not, and no
    // part of it survives the message's length cut.
    void theKeyNeverReachesTheMessage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("description");
        QTest::newRow("400 JSON") << 400 << QByteArray(R"({"detail":{"message":"bad key el-key"}})")
                                  << "bad key ••••"
                                  << "ElevenLabs request failed (400): bad key ••••";
        QTest::newRow("500 text") << 500 << QByteArray("internal error for el-key, el-key!")
                                  << "internal error for ••••, ••••!"
                                  << "ElevenLabs is unavailable (500)";
        const QString cut = QString(196, u'x') + QStringLiteral(" •••");
        QTest::newRow("key across the cut")
            << 400 << QByteArray(196, 'x') + " el-key" << cut
            << QStringLiteral("ElevenLabs request failed (400): ") + cut;
    }
    void theKeyNeverReachesTheMessage() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, description);
        const auto error = errorForReply(status, body);

        QVERIFY(error);
        QCOMPARE(error->message(), message);
        QCOMPARE(error->userFacingDescription(), description);
    }

    void transcriptChoice_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("transcript");
        QTest::newRow("plain") << QByteArray(R"({"text":"plain","words":[]})") << "plain";
        QTest::newRow("empty") << QByteArray(R"({"text":""})") << "";
        QTest::newRow("edited")
            << QByteArray(
                   R"({"text":"plain","edited_transcript":{"kind":"transcript","text":"E"}})")
            << "E";
        QTest::newRow("other kind")
            << QByteArray(R"({"text":"plain","edited_transcript":{"kind":"summary","text":"E"}})")
            << "plain";
        QTest::newRow("kind in other case")
            << QByteArray(
                   R"({"text":"plain","edited_transcript":{"kind":"Transcript","text":"E"}})")
            << "plain";
        QTest::newRow("edited text null")
            << QByteArray(
                   R"({"text":"plain","edited_transcript":{"kind":"transcript","text":null}})")
            << "plain";
        QTest::newRow("edited text absent")
            << QByteArray(R"({"text":"plain","edited_transcript":{"kind":"transcript"}})")
            << "plain";
        QTest::newRow("edited null")
            << QByteArray(R"({"text":"plain","edited_transcript":null})") << "plain";
    }

    void transcriptChoice() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, transcript);
        QCOMPARE(ScribeClient::transcriptFromReply(reply), std::optional<QString>(transcript));
    }

    // A provider that refuses right after the headers is heard while the user still speaks:
    // its status and message surface, and the recording sees its reader go away.
    void earlyRefusalSurfacesItsStatusAndMessage_data() {
        QTest::addColumn<bool>("closeAfterAnswer");
        QTest::newRow("server keeps reading") << false;
        QTest::newRow("server closes at once") << true;
    }

    void earlyRefusalSurfacesItsStatusAndMessage() {
        QFETCH(bool, closeAfterAnswer);
        ImitationServer server;
        server.enqueue({.status = 401,
                        .body = R"({"detail":{"message":"Invalid API key"}})",
                        .answerBeforeBody = true,
                        .closeAfterEarlyAnswer = closeAfterAnswer});
        ScribeClient client = clientFor(server);
        auto [audio, reader] = makeChunkStream();
        // Plenty of audio already waiting, and more while the answer comes: the upload is still
        // sending when the server refuses.
        for (int i = 0; i < 300; ++i)
            audio.yield(pcm(3200, char(i)));
        QTimer speaking;
        QObject::connect(&speaking, &QTimer::timeout, [audio] { audio.yield(pcm(3200, 4)); });
        speaking.start(1);

        const auto error =
            errorAs<TranscriptionError>(failureOf(client.transcribe(std::move(reader), {})));

        QVERIFY(error);
        QCOMPARE(error->kind(), TranscriptionError::Kind::requestFailed);
        QCOMPARE(error->statusCode(), 401);
        QCOMPARE(error->userFacingDescription(),
                 QStringLiteral("ElevenLabs rejected the API key: Invalid API key"));
        QTRY_VERIFY(audio.isTerminated());
    }

    void cancellingWhileRecordingEndsTheBodyWithoutClosingLine() {
        ImitationServer server;
        ScribeClient client = clientFor(server);
        auto [audio, reader] = makeChunkStream();
        std::stop_source stop;
        const QByteArray spoken = pcm(3200, 5);

        auto transcribing = client.transcribe(std::move(reader), {}, stop.get_token());
        audio.yield(spoken);
        QTRY_VERIFY(!server.requests().isEmpty() && server.requests().at(0).body.endsWith(spoken));
        stop.request_stop();

        const auto error = errorAs<NetworkError>(failureOf(std::move(transcribing)));
        QVERIFY(error);
        QCOMPARE(error->code(), NetworkErrorCode::cancelled);
        QVERIFY(audio.isTerminated());
        QTest::qWait(50);
        const RecordedRequest seen = server.requests().at(0);
        QVERIFY(seen.body.endsWith(spoken));
        QVERIFY(!seen.complete);
    }

    void failedRecordingWinsOverTheRequestOutcome_data() {
        QTest::addColumn<ImitationReply>("reply");
        QTest::newRow("refused") << ImitationReply{.status = 400, .body = "truncated form"};
        QTest::newRow("connection dropped") << ImitationReply{.closeWithoutAnswer = true};
    }

    void failedRecordingWinsOverTheRequestOutcome() {
        QFETCH(ImitationReply, reply);
        ImitationServer server;
        server.enqueue(reply);
        ScribeClient client = clientFor(server);
        auto [audio, reader] = makeChunkStream();
        const QByteArray spoken = pcm(1600, 6);

        auto transcribing = client.transcribe(std::move(reader), {});
        audio.yield(spoken);
        audio.fail(std::make_exception_ptr(Error(QStringLiteral("microphone gone"))));

        const std::exception_ptr failure = failureOf(std::move(transcribing));
        QVERIFY(!errorAs<TranscriptionError>(failure));
        QVERIFY(!errorAs<NetworkError>(failure));
        QCOMPARE(errorAs<Error>(failure)->localizedDescription(),
                 QStringLiteral("microphone gone"));
        const RecordedRequest seen = server.requests().at(0);
        QVERIFY(seen.body.endsWith(spoken));
    }
};

QTEST_GUILESS_MAIN(TestScribeClient)
#include "tst_scribe_client.moc"
