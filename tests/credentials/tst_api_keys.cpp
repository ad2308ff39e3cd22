#include "credentials/api_key_health.h"
#include "credentials/api_key_view_model.h"
#include "credentials/keychain_queue.h"
#include "credentials/stored_api_key.h"
#include "credentials/transcription_error.h"
#include "platform/linux/curl_http_client.h"
#include "support/await.h"
#include "support/imitation_server.h"
#include "support/unsendable_keys.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(APIKeyProvider)
Q_DECLARE_METATYPE(APIKeyValidation)
Q_DECLARE_METATYPE(APIKeyValidationState)

namespace {

ProviderAPIHosts hostsAt(const ImitationServer& server) {
    return {.elevenLabs = server.url(), .mistral = server.url()};
}

void storeKey(APIKeyProvider provider, const QString& key) {
    Keychain().set(key, keychainAccount(provider));
}

std::optional<APIKeyValidation> finalValidation(const APIKeyHealth& health,
                                                APIKeyProvider provider) {
    const auto state = health.state(provider);
    return state ? state->validation() : std::nullopt;
}

} // namespace

class TestAPIKeys : public QObject {
    Q_OBJECT

private:
    CurlHttpClient m_client;

private Q_SLOTS:
    void init() { Keychain().deleteAll(); }

    void storedKeyIsTrimmed() {
        storeKey(APIKeyProvider::mistral, QStringLiteral(" \tkey-1\n"));
        QCOMPARE(storedAPIKey(APIKeyProvider::mistral), QStringLiteral("key-1"));
    }

    void blankOrMissingStoredKeyIsMissing_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral(" \n\t "));
    }

    void blankOrMissingStoredKeyIsMissing() {
        QFETCH(std::optional<QString>, stored);
        if (stored)
            storeKey(APIKeyProvider::elevenLabs, *stored);
        try {
            storedAPIKey(APIKeyProvider::elevenLabs);
            QFAIL("expected a missing key");
        } catch (const TranscriptionError& error) {
            QCOMPARE(error.kind(), TranscriptionError::Kind::missingAPIKey);
            QCOMPARE(error.provider(), APIKeyProvider::elevenLabs);
        }
    }

    // A key is sent in an HTTP header: one holding a control or format character or a line
    // break inside it (written by another tool, or before keys were checked) could add headers
    // of its own. It counts as rejected and is never sent.
    void keysWithInvisibleCharactersAreNeverSent_data() {
        QTest::addColumn<QString>("key");
        addUnsendableKeyRows();
    }
    void keysWithInvisibleCharactersAreNeverSent() {
        QFETCH(QString, key);
        ImitationServer server;
        for (const APIKeyProvider provider : allAPIKeyProviders) {
            storeKey(provider, key);
            try {
                storedAPIKey(provider);
                QFAIL("expected the stored key to be refused");
            } catch (const TranscriptionError& error) {
                QCOMPARE(error.userFacingDescription(),
                         displayName(provider) +
                             QStringLiteral(" API key holds invisible characters, set it again"));
                QCOMPARE(error.provider(), provider);
            }
            QCOMPARE(testing::await(validateStoredAPIKey(provider, m_client, hostsAt(server))),
                     APIKeyValidationState::done(APIKeyValidation::invalid));
            QCOMPARE(testing::await(validateAPIKey(key, provider, m_client, hostsAt(server))),
                     APIKeyValidation::invalid);
        }
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void keyCheckAddresses() {
        QCOMPARE(keyCheckURL(APIKeyProvider::elevenLabs),
                 QUrl(QStringLiteral("https://api.elevenlabs.io/v1/user")));
        QCOMPARE(keyCheckURL(APIKeyProvider::mistral),
                 QUrl(QStringLiteral("https://api.mistral.ai/v1/models")));
    }

    void validationAgainstTheProvider_data() {
        QTest::addColumn<APIKeyProvider>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<APIKeyValidation>("expected");
        const auto e = APIKeyProvider::elevenLabs;
        const auto m = APIKeyProvider::mistral;
        QTest::newRow("11l 200") << e << 200 << QByteArray("{}") << APIKeyValidation::valid;
        QTest::newRow("mistral 204") << m << 204 << QByteArray() << APIKeyValidation::valid;
        QTest::newRow("11l 401") << e << 401 << QByteArray(R"({"detail":"invalid_api_key"})")
                                 << APIKeyValidation::invalid;
        QTest::newRow("mistral 403")
            << m << 403 << QByteArray("Forbidden") << APIKeyValidation::invalid;
        QTest::newRow("11l 401 missing permissions")
            << e << 401
            << QByteArray(R"({"detail":{"status":"missing_permissions","message":"no user_read"}})")
            << APIKeyValidation::valid;
        QTest::newRow("mistral 403 missing permissions")
            << m << 403 << QByteArray("...missing_permissions...") << APIKeyValidation::valid;
        QTest::newRow("other case is not a match")
            << e << 401 << QByteArray("MISSING_PERMISSIONS") << APIKeyValidation::invalid;
        QTest::newRow("404") << e << 404 << QByteArray("missing_permissions")
                             << APIKeyValidation::unknown;
        QTest::newRow("429") << m << 429 << QByteArray() << APIKeyValidation::unknown;
        QTest::newRow("500") << m << 500 << QByteArray() << APIKeyValidation::unknown;
    }

    void validationAgainstTheProvider() {
        QFETCH(APIKeyProvider, provider);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(APIKeyValidation, expected);
        ImitationServer server;
        server.enqueue({.status = status, .body = body});

        const APIKeyValidation result = testing::await(
            validateAPIKey(QStringLiteral("k-123"), provider, m_client, hostsAt(server)));

        QCOMPARE(result, expected);
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest seen = server.requests().at(0);
        QCOMPARE(seen.method, QByteArray("GET"));
        QVERIFY(seen.body.isEmpty());
        if (provider == APIKeyProvider::mistral) {
            QCOMPARE(seen.path, QByteArray("/v1/models"));
            QCOMPARE(seen.headerCount("Authorization"), 1);
            QCOMPARE(seen.header("Authorization"), QByteArray("Bearer k-123"));
            QCOMPARE(seen.headerCount("xi-api-key"), 0);
        } else {
            QCOMPARE(seen.path, QByteArray("/v1/user"));
            QCOMPARE(seen.headerCount("xi-api-key"), 1);
            QCOMPARE(seen.header("xi-api-key"), QByteArray("k-123"));
            QCOMPARE(seen.headerCount("Authorization"), 0);
        }
    }

    void failedRequestIsUnknown() {
        ImitationServer server;
        server.enqueue({.closeWithoutAnswer = true});
        QCOMPARE(testing::await(validateAPIKey(QStringLiteral("k"), APIKeyProvider::mistral,
                                               m_client, hostsAt(server))),
                 APIKeyValidation::unknown);
    }

    void cancelledRequestIsUnknown() {
        ImitationServer server;
        server.enqueue({.delay = 10s});
        std::stop_source stop;
        QTimer::singleShot(50ms, [&stop] { stop.request_stop(); });
        QCOMPARE(testing::await(validateAPIKey(QStringLiteral("k"), APIKeyProvider::elevenLabs,
                                               m_client, hostsAt(server), stop.get_token())),
                 APIKeyValidation::unknown);
    }

    // Another tool may store a key with a line break after it (secret-tool reads a line): the
    // check sends what a transcription would send.
    void storedKeyIsSentTrimmed() {
        ImitationServer server;
        storeKey(APIKeyProvider::elevenLabs, QStringLiteral(" stored-key\n"));
        const auto state = testing::await(
            validateStoredAPIKey(APIKeyProvider::elevenLabs, m_client, hostsAt(server)));
        QCOMPARE(state, APIKeyValidationState::done(APIKeyValidation::valid));
        QCOMPARE(server.requests().at(0).header("xi-api-key"), QByteArray("stored-key"));
    }

    void checkWithoutStoredKeyEndsIdle() {
        ImitationServer server;
        APIKeyHealth health(m_client, hostsAt(server));
        health.check(APIKeyProvider::mistral);
        QCOMPARE(health.state(APIKeyProvider::mistral), APIKeyValidationState::checking());
        QTRY_COMPARE(health.state(APIKeyProvider::mistral), APIKeyValidationState::idle());
        QVERIFY(server.requests().isEmpty());
    }

    void latestCheckWins() {
        ImitationServer server;
        // The first check's answer (valid) arrives after the second one's (invalid).
        server.enqueue({.status = 200, .delay = 300ms});
        server.enqueue({.status = 401});
        storeKey(APIKeyProvider::elevenLabs, QStringLiteral("key"));
        APIKeyHealth health(m_client, hostsAt(server));
        QSignalSpy changes(&health, &APIKeyHealth::statesChanged);

        health.check(APIKeyProvider::elevenLabs);
        QTRY_COMPARE(server.requests().size(), 1);
        health.check(APIKeyProvider::elevenLabs);

        QTRY_COMPARE(finalValidation(health, APIKeyProvider::elevenLabs),
                     APIKeyValidation::invalid);
        QTest::qWait(400);
        QCOMPARE(finalValidation(health, APIKeyProvider::elevenLabs), APIKeyValidation::invalid);
        QCOMPARE(changes.size(), 3);
    }

    void rejectedKeyUntilItIsDeleted() {
        ImitationServer server;
        server.enqueue({.status = 200});
        server.enqueue({.status = 401});
        storeKey(APIKeyProvider::elevenLabs, QStringLiteral("good"));
        storeKey(APIKeyProvider::mistral, QStringLiteral("bad"));
        APIKeyHealth health(m_client, hostsAt(server));
        APIKeyViewModel model(health);

        health.check(APIKeyProvider::elevenLabs);
        QTRY_VERIFY(health.state(APIKeyProvider::elevenLabs)->validation());
        QVERIFY(!health.hasRejectedKey());
        health.check(APIKeyProvider::mistral);
        QTRY_VERIFY(health.hasRejectedKey());

        const QUuid before = model.refreshToken();
        model.deleteKey(APIKeyProvider::mistral);
        QTRY_VERIFY(model.refreshToken() != before);
        QVERIFY(!Keychain().contains(QStringLiteral("apiKey.mistral")));
        QTRY_COMPARE(health.state(APIKeyProvider::mistral), APIKeyValidationState::idle());
        QVERIFY(!health.hasRejectedKey());
    }

    void savingABlankOrUnsendableKeyChangesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("blank") << QStringLiteral("  \n ");
        QTest::newRow("line break inside") << QStringLiteral(" sk-1\r\nX-Injected: yes ");
    }
    void savingABlankOrUnsendableKeyChangesNothing() {
        QFETCH(QString, typed);
        ImitationServer server;
        APIKeyHealth health(m_client, hostsAt(server));
        APIKeyViewModel model(health);
        model.setEditingProvider(APIKeyProvider::mistral);
        const QUuid token = model.refreshToken();
        QSignalSpy tokenChanges(&model, &APIKeyViewModel::refreshTokenChanged);

        model.save(typed, APIKeyProvider::mistral);

        QTest::qWait(50);
        QVERIFY(!Keychain().contains(QStringLiteral("apiKey.mistral")));
        QCOMPARE(model.refreshToken(), token);
        QCOMPARE(tokenChanges.size(), 0);
        QCOMPARE(health.state(APIKeyProvider::mistral), std::nullopt);
        QCOMPARE(model.editingProvider(), APIKeyProvider::mistral);
    }

    void savingStoresTheTrimmedKeyAndChecksIt() {
        ImitationServer server;
        APIKeyHealth health(m_client, hostsAt(server));
        APIKeyViewModel model(health);
        model.setEditingProvider(APIKeyProvider::mistral);
        const QUuid token = model.refreshToken();
        QSignalSpy editingChanges(&model, &APIKeyViewModel::editingProviderChanged);

        model.save(QStringLiteral("  sk-new \n"), APIKeyProvider::mistral);

        // The sheet closes at once; the token changes only once the key is stored.
        QCOMPARE(model.editingProvider(), std::nullopt);
        QCOMPARE(editingChanges.size(), 1);
        QTRY_VERIFY(model.refreshToken() != token);
        QCOMPARE(Keychain().get(QStringLiteral("apiKey.mistral")), QStringLiteral("sk-new"));
        QTRY_COMPARE(health.state(APIKeyProvider::mistral),
                     APIKeyValidationState::done(APIKeyValidation::valid));
        QCOMPARE(server.requests().at(0).header("Authorization"), QByteArray("Bearer sk-new"));
    }

    void keyChangeIsCheckedWhenTheModelGoesFirst_data() {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<APIKeyValidationState>("checked");
        QTest::newRow("save") << false << APIKeyValidationState::done(APIKeyValidation::invalid);
        QTest::newRow("delete") << true << APIKeyValidationState::idle();
    }

    // A tab closed while the keyring still holds the write (an unlock prompt) takes its view
    // model along; the changed key is checked all the same.
    void keyChangeIsCheckedWhenTheModelGoesFirst() {
        QFETCH(bool, deleting);
        QFETCH(APIKeyValidationState, checked);
        ImitationServer server;
        server.setDefaultReply({.status = 401});
        APIKeyHealth health(m_client, hostsAt(server));
        if (deleting) {
            storeKey(APIKeyProvider::mistral, QStringLiteral("rejected"));
            health.check(APIKeyProvider::mistral);
            QTRY_VERIFY(health.hasRejectedKey());
        }
        QSemaphore keyringUnlocked;
        keychainQueue().start([&keyringUnlocked] { keyringUnlocked.acquire(); });

        auto model = std::make_unique<APIKeyViewModel>(health);
        if (deleting)
            model->deleteKey(APIKeyProvider::mistral);
        else
            model->save(QStringLiteral("sk-typed"), APIKeyProvider::mistral);
        model.reset();
        keyringUnlocked.release();

        QTRY_COMPARE(health.state(APIKeyProvider::mistral), checked);
        QCOMPARE(health.hasRejectedKey(), !deleting);
    }

    void assigningAnEqualValueNotifiesNobody() {
        ImitationServer server;
        APIKeyHealth health(m_client, hostsAt(server));
        APIKeyViewModel model(health);
        QSignalSpy editingChanges(&model, &APIKeyViewModel::editingProviderChanged);
        QSignalSpy tokenChanges(&model, &APIKeyViewModel::refreshTokenChanged);
        model.setEditingProvider(std::nullopt);
        model.setRefreshToken(model.refreshToken());
        model.setEditingProvider(APIKeyProvider::elevenLabs);
        model.setEditingProvider(APIKeyProvider::elevenLabs);
        QCOMPARE(editingChanges.size(), 1);
        QCOMPARE(tokenChanges.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAPIKeys)
#include "tst_api_keys.moc"
