#include "credentials/transcription_error.h"

#include <QTest>

using namespace tavrel;

Q_DECLARE_METATYPE(APIKeyProvider)

namespace {

std::optional<QString> text(const char* value) {
    return QString::fromUtf8(value);
}

} // namespace

class TestTranscriptionError : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void descriptions_data() {
        QTest::addColumn<APIKeyProvider>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("expected");
        const auto e = APIKeyProvider::elevenLabs;
        const auto m = APIKeyProvider::mistral;
        const std::optional<QString> none;
        QTest::newRow("429 hides the message")
            << e << 429 << text("slow down") << "ElevenLabs rate limit reached, try again shortly";
        QTest::newRow("401 with message")
            << m << 401 << text("bad key") << "Mistral AI rejected the API key: bad key";
        QTest::newRow("401 without message") << e << 401 << none << "Invalid ElevenLabs API key";
        QTest::newRow("500") << m << 500 << text("boom") << "Mistral AI is unavailable (500)";
        QTest::newRow("503") << e << 503 << none << "ElevenLabs is unavailable (503)";
        QTest::newRow("422 with message")
            << m << 422 << text("no file") << "Mistral AI request failed (422): no file";
        QTest::newRow("403 without message")
            << e << 403 << none << "ElevenLabs request failed (403)";
    }

    void descriptions() {
        QFETCH(APIKeyProvider, provider);
        QFETCH(int, status);
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, expected);
        const auto error = TranscriptionError::requestFailed(provider, status, message);
        QCOMPARE(error.localizedDescription(), expected);
        QCOMPARE(error.userFacingDescription(), expected);
        QCOMPARE(error.statusCode(), status);
    }

    void otherCases() {
        QCOMPARE(TranscriptionError::missingAPIKey(APIKeyProvider::mistral).userFacingDescription(),
                 QStringLiteral("Missing Mistral AI API key"));
        QCOMPARE(
            TranscriptionError::invalidResponse(APIKeyProvider::elevenLabs).userFacingDescription(),
            QStringLiteral("Unexpected response from ElevenLabs"));
    }

    void serverMessages_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        QTest::newRow("message nested in detail")
            << QByteArray(R"({"detail":{"status":"x","message":"  Invalid key \n"}})")
            << text("Invalid key");
        QTest::newRow("msg in first object of an error array")
            << QByteArray(R"({"error":[{"loc":1,"msg":"too short"},{"msg":"later"}]})")
            << text("too short");
        QTest::newRow("key order wins over document order")
            << QByteArray(R"({"error":"second","message":"first"})") << text("first");
        QTest::newRow("blank known key falls back to the body")
            << QByteArray(R"( {"message":"   "} )") << text(R"({"message":"   "})");
        QTest::newRow("other keys are never read")
            << QByteArray(R"({"title":"nope"})") << text(R"({"title":"nope"})");
        QTest::newRow("numbers are no message")
            << QByteArray(R"({"message":42,"detail":"fine"})") << text("fine");
        QTest::newRow("top-level array")
            << QByteArray(R"([null,"from array"])") << text("from array");
        QTest::newRow("JSON string is raw text")
            << QByteArray(R"("quoted")") << text(R"("quoted")");
        QTest::newRow("HTML") << QByteArray("\n<html><body>Bad gateway</body></html>\n")
                              << text("<html><body>Bad gateway</body></html>");
        QTest::newRow("empty") << QByteArray() << none;
        QTest::newRow("white space only") << QByteArray(" \r\n\t ") << none;
        QTest::newRow("invalid UTF-8 is replaced")
            << QByteArray("bad \xff byte") << std::optional(QStringLiteral("bad \uFFFD byte"));
    }

    void serverMessages() {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(serverMessage(body), expected);
    }

    void messagesAreCutAt200Characters() {
        QCOMPARE(serverMessage(QByteArray(1000, 'x')), QString(200, QLatin1Char('x')));
        const QString long_ = QString(250, QLatin1Char('y'));
        QCOMPARE(serverMessage(R"({"message":")" + long_.toUtf8() + R"("})"),
                 QString(200, QLatin1Char('y')));
        // Characters as the user sees them: an accented letter written as two code points and an
        // emoji flag count once each.
        const QString cluster = QStringLiteral("e\u0301");
        QString composed;
        for (int i = 0; i < 201; ++i)
            composed += cluster;
        QCOMPARE(serverMessage(composed.toUtf8())->size(), 400);
        QString flags;
        for (int i = 0; i < 201; ++i)
            flags += QStringLiteral("\U0001F1EB\U0001F1F7");
        QCOMPARE(serverMessage(flags.toUtf8())->size(), 800);
    }
};

QTEST_GUILESS_MAIN(TestTranscriptionError)
#include "tst_transcription_error.moc"
