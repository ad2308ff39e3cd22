#include "credentials/transcription_error.h"
#include "platform/linux/curl_http_client.h"
#include "stt_test_support.h"
#include "transcription/voxtral_client.h"

#include <QTest>
#include <QtEndian>
#include <limits>

using namespace tavrel;
using namespace tavrel::testing;

using Fields = QList<QPair<QByteArray, QByteArray>>;
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

constexpr auto mistral = APIKeyProvider::mistral;

// The head for language "de" and two key terms.
const QByteArray goldenHead =
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\n"
    "voxtral-small-transcribe-3-0\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"temperature\"\r\n\r\n0\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"context_bias\"\r\n\r\nTavrel\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"context_bias\"\r\n\r\nMüller\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\nde\r\n"
    "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n"
    "Content-Type: audio/wav\r\n\r\n";

// A WAV header for 5 bytes of 16 kHz mono 16-bit PCM, field by field.
const QByteArray goldenHeaderForFiveBytes = QByteArray::fromHex("52494646"   // "RIFF"
                                                                "29000000"   // 5 + 36
                                                                "57415645"   // "WAVE"
                                                                "666d7420"   // "fmt "
                                                                "10000000"   // 16
                                                                "0100"       // PCM
                                                                "0100"       // one channel
                                                                "803e0000"   // 16000
                                                                "007d0000"   // 32000
                                                                "0200"       // frame size
                                                                "1000"       // bits
                                                                "64617461"   // "data"
                                                                "05000000"); // 5

QByteArray closingLine(const QByteArray& boundary) {
    return "\r\n--" + boundary + "--\r\n";
}

} // namespace

class TestVoxtralClient : public QObject {
    Q_OBJECT

private:
    CurlHttpClient m_http;

    VoxtralClient clientFor(const ImitationServer& server,
                            std::optional<QString> languageCode = std::nullopt) {
        return VoxtralClient(std::move(languageCode), m_http,
                             server.url(QStringLiteral("/v1/audio/transcriptions")));
    }

private Q_SLOTS:
    void init() {
        Keychain().deleteAll();
        storeKey(mistral, QStringLiteral("\tmi-key "));
    }

    void sendsOneUploadAfterTheRecordingEnds() {
        ImitationServer server;
        server.enqueue({.body = R"({"text":" Hallo Welt ","language":"de"})"});
        VoxtralClient client = clientFor(server, QStringLiteral("de"));
        auto [audio, reader] = makeChunkStream();

        auto transcribing = client.transcribe(std::move(reader),
                                              {QStringLiteral("Tavrel"), QStringLiteral("Müller")});
        audio.yield("\x01\x02\x03");
        audio.yield("\x04\x05");
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
        audio.finish();

        QCOMPARE(testing::await(std::move(transcribing)), QStringLiteral(" Hallo Welt "));
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest seen = server.requests().at(0);
        const QByteArray boundary = boundaryOf(seen);
        QCOMPARE(seen.body, QByteArray(goldenHead).replace("BOUNDARY", boundary) +
                                goldenHeaderForFiveBytes + "\x01\x02\x03\x04\x05" +
                                closingLine(boundary));
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.path, QByteArray("/v1/audio/transcriptions"));
        QCOMPARE(seen.header("Content-Type"), "multipart/form-data; boundary=" + boundary);
        QCOMPARE(seen.header("Authorization"), QByteArray("Bearer mi-key"));
        QCOMPARE(seen.header("Content-Length"), QByteArray::number(seen.body.size()));
        QCOMPARE(seen.headerCount("Transfer-Encoding"), 0);
        QCOMPARE(seen.headerCount("xi-api-key"), 0);
    }

    void wavHeaderDescribesTheAudio_data() {
        QTest::addColumn<QByteArray>("pcm");
        QTest::addColumn<quint32>("riffSize");
        QTest::newRow("empty") << QByteArray() << quint32(36);
        QTest::newRow("odd length") << QByteArray("\x7f\x00\x80", 3) << quint32(39);
        QTest::newRow("one chunk") << QByteArray(1600, '\x11') << quint32(1636);
    }

    void wavHeaderDescribesTheAudio() {
        QFETCH(QByteArray, pcm);
        QFETCH(quint32, riffSize);
        const QByteArray wav = VoxtralClient::wavData(pcm);
        QCOMPARE(wav.size(), 44 + pcm.size());
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), riffSize);
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(pcm.size()));
        // The format fields never depend on the audio.
        QCOMPARE(wav.left(4) + wav.mid(8, 32),
                 goldenHeaderForFiveBytes.left(4) + goldenHeaderForFiveBytes.mid(8, 32));
        QCOMPARE(wav.mid(44), pcm);
    }

    void sizesBeyondTheHeaderFailClearly() {
        const quint64 largest = std::numeric_limits<quint32>::max() - 36;
        const QByteArray header = VoxtralClient::wavHeader(largest);
        QCOMPARE(qFromLittleEndian<quint32>(header.constData() + 4),
                 std::numeric_limits<quint32>::max());
        QCOMPARE(qFromLittleEndian<quint32>(header.constData() + 40), quint32(largest));
        for (const quint64 count :
             {largest + 1, quint64(std::numeric_limits<quint32>::max()), quint64(1) << 32}) {
            try {
                VoxtralClient::wavHeader(count);
                QFAIL("expected the recording to be refused");
            } catch (const RecordingTooLongError& error) {
                QCOMPARE(error.userFacingDescription(),
                         QStringLiteral("Recording too long to send to Mistral AI"));
            }
        }
    }

    void formFieldsFollowTheOptions_data() {
        QTest::addColumn<std::optional<QString>>("languageCode");
        QTest::addColumn<QStringList>("keyterms");
        QTest::addColumn<Fields>("optionalFields");
        const std::optional<QString> none;
        QTest::newRow("nothing optional") << none << QStringList() << Fields();
        QTest::newRow("terms in order") << none << QStringList{"b", "a"}
                                        << Fields{{"context_bias", "b"}, {"context_bias", "a"}};
        QTest::newRow("empty language is sent")
            << std::optional<QString>(QString()) << QStringList{"x"}
            << Fields{{"context_bias", "x"}, {"language", ""}};
    }

    void formFieldsFollowTheOptions() {
        QFETCH(std::optional<QString>, languageCode);
        QFETCH(QStringList, keyterms);
        QFETCH(Fields, optionalFields);
        ImitationServer server;
        const MultipartFormData form = clientFor(server, languageCode).makeFormHead(keyterms);
        const Fields fixed{{"model", "voxtral-small-transcribe-3-0"}, {"temperature", "0"}};
        QCOMPARE(formFields(form.head(), form.boundary().toUtf8()), fixed + optionalFields);
        QVERIFY(form.head().endsWith(
            "name=\"file\"; filename=\"audio.wav\"\r\nContent-Type: audio/wav\r\n\r\n"));
    }

    void missingKeyFailsBeforeAnythingIsSent() {
        Keychain().deleteAll();
        storeKey(APIKeyProvider::elevenLabs, QStringLiteral("not this one"));
        ImitationServer server;
        VoxtralClient client = clientFor(server);

        const auto error =
            errorAs<TranscriptionError>(failureOf(client.transcribe(singleChunkStream("pcm"), {})));

        QVERIFY(error);
        QCOMPARE(error->kind(), TranscriptionError::Kind::missingAPIKey);
        QCOMPARE(error->userFacingDescription(), QStringLiteral("Missing Mistral AI API key"));
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void replyDecidesTheOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("422 with message")
            << 422 << QByteArray(R"({"object":"error","message":"Invalid file"})")
            << "Mistral AI request failed (422): Invalid file";
        QTest::newRow("401 plain text") << 401 << QByteArray("Unauthorized\n")
                                        << "Mistral AI rejected the API key: Unauthorized";
        QTest::newRow("400 repeating the key")
            << 400 << QByteArray(R"({"object":"error","message":"Invalid key mi-key"})")
            << "Mistral AI request failed (400): Invalid key ••••";
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"oops"})")
                             << "Mistral AI is unavailable (500)";
        QTest::newRow("200 text not a text")
            << 200 << QByteArray(R"({"text":42})") << "Unexpected response from Mistral AI";
        QTest::newRow("200 array")
            << 200 << QByteArray(R"([{"text":"a"}])") << "Unexpected response from Mistral AI";
    }

    void replyDecidesTheOutcome() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        ImitationServer server;
        server.enqueue({.status = status, .body = body});
        VoxtralClient client = clientFor(server);

        const auto error =
            errorAs<TranscriptionError>(failureOf(client.transcribe(singleChunkStream("pcm"), {})));

        QVERIFY(error);
        QCOMPARE(error->provider(), mistral);
        QCOMPARE(error->userFacingDescription(), description);
    }

    void refusalDuringTheUploadSurfacesItsStatus() {
        ImitationServer server;
        server.enqueue({.status = 401,
                        .body = R"({"message":"Unauthorized"})",
                        .answerBeforeBody = true,
                        .closeAfterEarlyAnswer = true});
        VoxtralClient client = clientFor(server);
        const QByteArray longRecording(8 * 1024 * 1024, '\x01');

        const auto error = errorAs<TranscriptionError>(
            failureOf(client.transcribe(singleChunkStream(longRecording), {})));

        QVERIFY(error);
        QCOMPARE(error->statusCode(), 401);
        QCOMPARE(error->userFacingDescription(),
                 QStringLiteral("Mistral AI rejected the API key: Unauthorized"));
    }

    void emptyTextIsAnEmptyTranscript() {
        ImitationServer server;
        server.enqueue({.body = R"({"text":""})"});
        VoxtralClient client = clientFor(server);
        QCOMPARE(testing::await(client.transcribe(singleChunkStream({}), {})), QString());
    }

    void failedRecordingSendsNothing() {
        ImitationServer server;
        VoxtralClient client = clientFor(server);
        auto [audio, reader] = makeChunkStream();
        audio.yield("\x01\x02");
        audio.fail(std::make_exception_ptr(Error(QStringLiteral("microphone gone"))));

        const std::exception_ptr failure = failureOf(client.transcribe(std::move(reader), {}));

        QVERIFY(!errorAs<TranscriptionError>(failure));
        QCOMPARE(errorAs<Error>(failure)->localizedDescription(),
                 QStringLiteral("microphone gone"));
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void cancellingWhileRecordingSendsNothing() {
        ImitationServer server;
        VoxtralClient client = clientFor(server);
        auto [audio, reader] = makeChunkStream();
        std::stop_source stop;

        auto transcribing = client.transcribe(std::move(reader), {}, stop.get_token());
        audio.yield("\x01\x02");
        stop.request_stop();

        QVERIFY(errorAs<CancellationError>(failureOf(std::move(transcribing))));
        QVERIFY(audio.isTerminated());
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVoxtralClient)
#include "tst_voxtral_client.moc"
