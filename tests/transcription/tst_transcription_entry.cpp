#include "core/settings_store.h"
#include "credentials/transcription_error.h"
#include "platform/linux/curl_http_client.h"
#include "stt_test_support.h"
#include "transcription/key_terms_store.h"
#include "transcription/scribe_client.h"
#include "transcription/snippet.h"
#include "transcription/transcription_entry.h"
#include "transcription/voxtral_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

Q_DECLARE_METATYPE(TranscriptionProvider)
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

QStringList numberedWords(int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    return words;
}

void storeWords(SettingsStore& defaults, const QStringList& words) {
    defaults.setData(
        QStringLiteral("savedWords"),
        QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact));
}

// The values of one text field of a recorded form, in order.
QStringList fieldValues(const RecordedRequest& request, const QByteArray& name) {
    QStringList values;
    for (const auto& [field, value] : formFields(request.body, boundaryOf(request)))
        if (field == name)
            values.append(QString::fromUtf8(value));
    return values;
}

TranscriptionSettings settingsFor(TranscriptionProvider provider) {
    TranscriptionSettings settings;
    settings.provider = provider;
    return settings;
}

} // namespace

class TestTranscriptionEntry : public QObject {
    Q_OBJECT

private:
    CurlHttpClient m_http;

    static ProviderAPIHosts hostsAt(const ImitationServer& server) {
        return {.elevenLabs = server.url(), .mistral = server.url()};
    }

private Q_SLOTS:
    void init() {
        Keychain().deleteAll();
        storeKey(APIKeyProvider::elevenLabs, QStringLiteral("el-key"));
        storeKey(APIKeyProvider::mistral, QStringLiteral("mi-key"));
    }

    void factoryBuildsTheChosenProvidersClient() {
        const ProviderAPIHosts hosts{.elevenLabs = QUrl(QStringLiteral("https://el.test")),
                                     .mistral = QUrl(QStringLiteral("https://mi.test"))};
        const auto scribe = makeSTTProvider({.provider = TranscriptionProvider::scribeV2,
                                             .transcriptEdit = QStringLiteral("Be brief"),
                                             .languageCode = QStringLiteral("en")},
                                            m_http, hosts);
        const auto* scribeClient = dynamic_cast<const ScribeClient*>(scribe.get());
        QVERIFY(scribeClient);
        QCOMPARE(scribeClient->directEndpoint(),
                 QUrl(QStringLiteral("https://el.test/v1/speech-to-text")));
        QCOMPARE(scribeClient->transcriptEdit(),
                 std::optional<QString>(QStringLiteral("Be brief")));
        QCOMPARE(scribeClient->languageCode(), std::optional<QString>(QStringLiteral("en")));

        const auto voxtral = makeSTTProvider({.provider = TranscriptionProvider::voxtral,
                                              .transcriptEdit = std::nullopt,
                                              .languageCode = QStringLiteral("fr")},
                                             m_http, hosts);
        const auto* voxtralClient = dynamic_cast<const VoxtralClient*>(voxtral.get());
        QVERIFY(voxtralClient);
        QCOMPARE(voxtralClient->endpoint(),
                 QUrl(QStringLiteral("https://mi.test/v1/audio/transcriptions")));
        QCOMPARE(voxtralClient->languageCode(), std::optional<QString>(QStringLiteral("fr")));
    }

    void productionHostsAreThePublicAPIs() {
        const auto scribe = makeSTTProvider(settingsFor(TranscriptionProvider::scribeV2));
        QCOMPARE(dynamic_cast<const ScribeClient&>(*scribe).directEndpoint(),
                 QUrl(QStringLiteral("https://api.elevenlabs.io/v1/speech-to-text")));
        const auto voxtral = makeSTTProvider(settingsFor(TranscriptionProvider::voxtral));
        QCOMPARE(dynamic_cast<const VoxtralClient&>(*voxtral).endpoint(),
                 QUrl(QStringLiteral("https://api.mistral.ai/v1/audio/transcriptions")));
    }

    void keytermsAreShapedPerProvider_data() {
        QTest::addColumn<TranscriptionProvider>("provider");
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<QStringList>("shaped");
        const QStringList mixed{QStringLiteral("Tavrel"),      QStringLiteral("New York"),
                                QStringLiteral("salt,pepper"), QStringLiteral("Zoë"),
                                QStringLiteral("tab\tbed"),    QStringLiteral("O'Neil")};
        QTest::newRow("voxtral drops spaced and comma words")
            << TranscriptionProvider::voxtral << mixed
            << QStringList{QStringLiteral("Tavrel"), QStringLiteral("Zoë"),
                           QStringLiteral("O'Neil")};
        QTest::newRow("scribe keeps every word")
            << TranscriptionProvider::scribeV2 << mixed << mixed;
        QTest::newRow("voxtral keeps the last 100")
            << TranscriptionProvider::voxtral << numberedWords(150) << numberedWords(150).mid(50);
        QTest::newRow("voxtral counts after filtering")
            << TranscriptionProvider::voxtral
            << QStringList{QStringLiteral("a b")} + numberedWords(100) +
                   QStringList{QStringLiteral("c d")}
            << numberedWords(100);
        QTest::newRow("scribe keeps the last 1000")
            << TranscriptionProvider::scribeV2 << numberedWords(1200)
            << numberedWords(1200).mid(200);
    }

    void keytermsAreShapedPerProvider() {
        QFETCH(TranscriptionProvider, provider);
        QFETCH(QStringList, terms);
        QFETCH(QStringList, shaped);
        QCOMPARE(shapedKeyterms(provider, terms), shaped);
    }

    void dictionaryWordsReachTheChosenProvider_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QStringList>("sent");
        const QStringList all{QStringLiteral("Tavrel"), QStringLiteral("Jean Luc"),
                              QStringLiteral("a,b"), QStringLiteral("Élodie")};
        QTest::newRow("scribe") << "scribe_v2" << QByteArray("keyterms") << all;
        QTest::newRow("voxtral") << "voxtral_mini" << QByteArray("context_bias")
                                 << QStringList{QStringLiteral("Tavrel"), QStringLiteral("Élodie")};
    }

    void dictionaryWordsReachTheChosenProvider() {
        QFETCH(QString, provider);
        QFETCH(QByteArray, field);
        QFETCH(QStringList, sent);
        ImitationServer server;
        server.enqueue({.body = R"({"text":"ok"})"});
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(QStringLiteral("transcription.provider"), provider);
        storeWords(*defaults, {QStringLiteral("Tavrel"), QStringLiteral("Jean Luc"),
                               QStringLiteral("a,b"), QStringLiteral("Élodie")});
        TranscriptionEntry entry(*defaults, m_http, hostsAt(server));

        QCOMPARE(testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {})),
                 QStringLiteral("ok"));
        QCOMPARE(fieldValues(server.requests().at(0), field), sent);
    }

    void transcriptIsTrimmedThenSnippetsApply() {
        ImitationServer server;
        server.enqueue({.body = R"({"text":"  \nsign off please\n"})"});
        server.enqueue({.body = R"({"text":"  \nsign off please\n"})"});
        auto defaults = SettingsStore::inMemory();
        TranscriptionEntry entry(*defaults, m_http, hostsAt(server));

        QCOMPARE(testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {})),
                 QStringLiteral("sign off please"));

        snippetStore(*defaults).save(
            {Snippet{QStringLiteral("sign off"), QStringLiteral("Kind regards,"), false}});
        QCOMPARE(testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {})),
                 QStringLiteral("Kind regards, please"));
    }

    // The list is prepared ahead on a thread of its own: edits in a row, the last one right
    // before a dictation, and the dictation still applies the last list, also while a longer,
    // earlier one is being prepared.
    void theLatestListApplies() {
        ImitationServer server;
        server.setDefaultReply({.body = R"({"text":"sign off please"})"});
        auto defaults = SettingsStore::inMemory();
        QList<Snippet> many;
        for (int i = 0; i < 20'000; ++i)
            many.append({QStringLiteral("trigger %1").arg(i), QStringLiteral("r%1").arg(i), false});
        many.append({QStringLiteral("sign off"), QStringLiteral("Long list,"), false});
        snippetStore(*defaults).save(many);
        TranscriptionEntry entry(*defaults, m_http, hostsAt(server));
        const QList<Snippet> few{
            {QStringLiteral("sign off"), QStringLiteral("Kind regards,"), false}};

        snippetStore(*defaults).save(few);
        QCOMPARE(testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {})),
                 QStringLiteral("Kind regards, please"));
        snippetStore(*defaults).save(many);
        snippetStore(*defaults).save(few);
        snippetStore(*defaults).save(many);
        QCOMPARE(testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {})),
                 QStringLiteral("Long list, please"));
    }

    void settingsAreReadForEveryCall() {
        ImitationServer server;
        server.setDefaultReply({.body = R"({"text":"ok"})"});
        auto defaults = SettingsStore::inMemory();
        TranscriptionEntry entry(*defaults, m_http, hostsAt(server));

        testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {}));
        defaults->setValue(QStringLiteral("transcription.provider"),
                           QStringLiteral("voxtral_mini"));
        defaults->setValue(QStringLiteral("transcription.voxtral.languageCode"),
                           QStringLiteral("it"));
        testing::await(entry.transcribeDictation(singleChunkStream("pcm"), {}));

        QCOMPARE(server.requests().at(0).path, QByteArray("/v1/speech-to-text"));
        QCOMPARE(server.requests().at(1).path, QByteArray("/v1/audio/transcriptions"));
        QCOMPARE(fieldValues(server.requests().at(1), "language"), QStringList{"it"});
    }

    void missingKeyOfTheChosenProviderFailsBeforeAnyRequest_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<APIKeyProvider>("missing");
        QTest::addColumn<QString>("description");
        QTest::newRow("scribe") << "scribe_v2" << APIKeyProvider::elevenLabs
                                << "Missing ElevenLabs API key";
        QTest::newRow("voxtral") << "voxtral_mini" << APIKeyProvider::mistral
                                 << "Missing Mistral AI API key";
    }

    void missingKeyOfTheChosenProviderFailsBeforeAnyRequest() {
        QFETCH(QString, provider);
        QFETCH(APIKeyProvider, missing);
        QFETCH(QString, description);
        Keychain().remove(keychainAccount(missing));
        ImitationServer server;
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(QStringLiteral("transcription.provider"), provider);
        TranscriptionEntry entry(*defaults, m_http, hostsAt(server));

        const auto error = errorAs<TranscriptionError>(
            failureOf(entry.transcribeDictation(singleChunkStream("pcm"), {})));

        QVERIFY(error);
        QCOMPARE(error->kind(), TranscriptionError::Kind::missingAPIKey);
        QCOMPARE(error->provider(), missing);
        QCOMPARE(error->userFacingDescription(), description);
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void retryRule_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<bool>("retryable");
        const auto network = [](NetworkErrorCode code) {
            return std::make_exception_ptr(NetworkError(code, QStringLiteral("network")));
        };
        const auto status = [](int code) {
            return std::make_exception_ptr(
                TranscriptionError::requestFailed(APIKeyProvider::mistral, code, std::nullopt));
        };
        QTest::newRow("time-out") << network(NetworkErrorCode::timedOut) << true;
        QTest::newRow("connection lost")
            << network(NetworkErrorCode::networkConnectionLost) << true;
        QTest::newRow("offline") << network(NetworkErrorCode::notConnectedToInternet) << true;
        QTest::newRow("cancelled request") << network(NetworkErrorCode::cancelled) << false;
        QTest::newRow("429") << status(429) << true;
        QTest::newRow("500") << status(500) << true;
        QTest::newRow("503") << status(503) << true;
        QTest::newRow("400") << status(400) << false;
        QTest::newRow("401") << status(401) << false;
        QTest::newRow("499") << status(499) << false;
        QTest::newRow("missing key") << std::make_exception_ptr(TranscriptionError::missingAPIKey(
                                            APIKeyProvider::elevenLabs))
                                     << false;
        QTest::newRow("invalid response")
            << std::make_exception_ptr(TranscriptionError::invalidResponse(APIKeyProvider::mistral))
            << false;
        QTest::newRow("cancellation") << std::make_exception_ptr(CancellationError()) << false;
        QTest::newRow("recording failure")
            << std::make_exception_ptr(Error(QStringLiteral("recorder"))) << false;
        QTest::newRow("too long") << std::make_exception_ptr(RecordingTooLongError()) << false;
        QTest::newRow("foreign") << std::make_exception_ptr(std::runtime_error("x")) << false;
        QTest::newRow("nothing") << std::exception_ptr() << false;
    }

    void retryRule() {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, retryable);
        QCOMPARE(isRetryableTranscriptionError(error), retryable);
        auto defaults = SettingsStore::inMemory();
        const TranscriptionEntry entry(*defaults, m_http);
        QCOMPARE(entry.isRetryableTranscriptionError(error), retryable);
    }
};

QTEST_GUILESS_MAIN(TestTranscriptionEntry)
#include "tst_transcription_entry.moc"
