#include "core/async/task.h"
#include "core/settings_store.h"
#include "credentials/auth_error.h"
#include "credentials/auth_manager.h"
#include "support/await.h"
#include "support/imitation_server.h"
#include "support/log_capture.h"
#include "support/platform/manual_clock.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

namespace {

const QByteArray loginReply = "{\"url\":\"https://accounts.example/o/login\"}";

struct Fixture {
    Fixture() { Keychain().deleteAll(); }

    void startSignIn() {
        server.enqueue({.status = 200, .body = loginReply});
        await(auth.googleLoginURL());
    }

    QStringList authLines(const LogCapture& capture) const {
        QStringList lines;
        for (const auto& entry : capture.entries(QStringLiteral("AuthManager")))
            lines << entry.message;
        return lines;
    }

    ImitationServer server;
    std::unique_ptr<SettingsStore> defaults = SettingsStore::inMemory();
    ManualClock clock;
    // Destroyed right after the manager: the account loading it stops ends while the clock
    // exists.
    SettledOnDestruction settledAfterManager;
    AuthManager auth{*defaults, HttpClient::shared(), clock, [this] { return server.url(); }};
};

} // namespace

class TestAuthManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void callbacksAreCheckedBeforeTheTokenIsSaved_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("storedToken");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("capitals in scheme and host")
            << "TAVREL://AUTH/callback?token=%20abc%20" << true << "abc"
            << "Received callback token with length 3";
        QTest::newRow("path in another case")
            << "tavrel://auth/Callback?token=abc" << false << ""
            << "Rejected callback URL due to scheme/host/path mismatch: tavrel://auth/Callback";
        QTest::newRow("path continues") << "tavrel://auth/callback/more?token=abc" << false << ""
                                        << "Rejected callback URL due to scheme/host/path "
                                           "mismatch: tavrel://auth/callback/more";
        QTest::newRow("other host") << "tavrel://main/callback?token=abc" << false << ""
                                    << "Rejected callback URL due to scheme/host/path mismatch: "
                                       "tavrel://main/callback";
        QTest::newRow("no token item") << "tavrel://auth/callback?code=1&state=2" << false << ""
                                       << "Callback URL missing token query item. Keys present: "
                                          "code,state";
        QTest::newRow("no query") << "tavrel://auth/callback" << false << ""
                                  << "Callback URL missing token query item. Keys present: ";
        QTest::newRow("first token wins")
            << "tavrel://auth/callback?token=one&token=two" << true << "one"
            << "Saved auth token and marked user as signed in";
        QTest::newRow("token without value hides a later one")
            << "tavrel://auth/callback?token&token=two" << false << ""
            << "Callback URL missing token query item. Keys present: token,token";
        QTest::newRow("blank token") << "tavrel://auth/callback?token=%20%20" << true << ""
                                     << "Refusing to save empty auth token";
    }
    void callbacksAreCheckedBeforeTheTokenIsSaved() {
        QFETCH(QString, url);
        QFETCH(bool, handled);
        QFETCH(QString, storedToken);
        QFETCH(QString, logLine);
        Fixture f;
        f.startSignIn();
        LogCapture capture;
        QCOMPARE(f.auth.handleIncomingURL(QUrl(url)), handled);
        // The token is written off the main thread; the flag follows once it is stored.
        QTRY_COMPARE(f.defaults->boolValue(QStringLiteral("auth.isSignedIn"), false),
                     !storedToken.isEmpty());
        QCOMPARE(Keychain().get(QStringLiteral("auth.token")).value_or(QString()), storedToken);
        QTRY_VERIFY2(f.authLines(capture).contains(logLine),
                     qPrintable(f.authLines(capture).join('\n')));
        QVERIFY(!capture.contains(QStringLiteral("token=")));
    }

    void unsolicitedOrRepeatedCallbacksAreRefused() {
        Fixture f;
        const QUrl callback(QStringLiteral("tavrel://auth/callback?token=abc"));
        LogCapture capture;
        QVERIFY(!f.auth.handleIncomingURL(callback));
        f.startSignIn();
        f.clock.advance(AuthManager::signInWindow + 1s);
        QVERIFY(!f.auth.handleIncomingURL(callback));
        f.startSignIn();
        QVERIFY(f.auth.handleIncomingURL(callback));
        QVERIFY(!f.auth.handleIncomingURL(QUrl(QStringLiteral("tavrel://auth/callback?token=x"))));
        QTRY_COMPARE(Keychain().get(QStringLiteral("auth.token")), QStringLiteral("abc"));
        QCOMPARE(f.authLines(capture).count(
                     QStringLiteral("Rejected callback URL: no sign-in was started from Tavrel")),
                 3);
    }

    void loginAddressComesFromTheReply_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("address");
        QTest::newRow("authorizationUrl before url")
            << 200
            << QByteArray(
                   "{\"url\":\"https://a.example/x\",\"authorizationUrl\":\"https://b.example/y\"}")
            << "https://b.example/y";
        QTest::newRow("url only") << 200 << QByteArray("{\"url\":\"https://a.example/x\"}")
                                  << "https://a.example/x";
        QTest::newRow("plain text")
            << 200 << QByteArray("https://a.example/plain\n") << "https://a.example/plain";
        QTest::newRow("field of another type means plain text")
            << 200 << QByteArray("{\"url\":5}") << "";
        QTest::newRow("no address") << 200 << QByteArray("{\"other\":\"x\"}") << "";
        QTest::newRow("insecure address is never opened")
            << 200 << QByteArray("{\"url\":\"http://a.example/x\"}") << "";
        QTest::newRow("not found") << 404 << QByteArray() << "invalid";
    }
    void loginAddressComesFromTheReply() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, address);
        Fixture f;
        f.server.enqueue({.status = status, .body = body});
        try {
            const QUrl url = await(f.auth.googleLoginURL());
            QCOMPARE(url.toString(), address);
        } catch (const AuthError& error) {
            if (address == QLatin1String("invalid")) {
                QCOMPARE(error.kind(), AuthError::Kind::invalidResponse);
                QCOMPARE(error.userFacingDescription(),
                         QStringLiteral("Unexpected OAuth response from server."));
            } else {
                QVERIFY(address.isEmpty());
                QCOMPARE(error.kind(), AuthError::Kind::missingAuthorizationURL);
            }
        }
        QCOMPARE(f.server.requests().first().path, QByteArray("/auth/google/login"));
    }

    void profileIsRetriedWhileTheServerIsUnavailable() {
        Fixture f;
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.server.setDefaultReply({.status = 503, .body = "{\"detail\":\"maintenance\"}"});
        LogCapture capture;
        auto task =
            spawnMain([&](std::stop_token token) { return f.auth.refreshAccountDetails(token); });
        QTRY_COMPARE(f.clock.pendingSleepers(), 1);
        f.clock.advance(999ms);
        QCOMPARE(f.server.requests().size(), 1);
        f.clock.advance(1ms);
        QTRY_COMPARE(f.clock.pendingSleepers(), 1);
        f.clock.advance(3s);
        try {
            await(task.result());
            QFAIL("expected the server's unavailability");
        } catch (const AuthError& error) {
            QCOMPARE(error.kind(), AuthError::Kind::temporarilyUnavailable);
            QCOMPARE(error.userFacingDescription(),
                     QStringLiteral("The server is unavailable (503): maintenance"));
        }
        QCOMPARE(f.server.requests().size(), 3);
        QCOMPARE(f.authLines(capture),
                 (QStringList{QStringLiteral("Account refresh attempt 1 failed; retrying in 1s"),
                              QStringLiteral("Account refresh attempt 2 failed; retrying in 3s")}));
        const auto request = f.server.requests().first();
        QCOMPARE(request.path, QByteArray("/users/me"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    }

    void otherFailuresAreNotRetried_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("401 empty")
            << 401 << QByteArray() << "Failed to load account details (401): ";
        QTest::newRow("400 not UTF-8")
            << 400 << QByteArray("\xff\xfe\xfd")
            << "Failed to load account details (400): Unknown server error";
    }
    void otherFailuresAreNotRetried() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        Fixture f;
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.server.enqueue({.status = status, .body = body});
        try {
            await(f.auth.refreshAccountDetails());
            QFAIL("expected a failure");
        } catch (const AuthError& error) {
            QCOMPARE(error.kind(), AuthError::Kind::profileRequestFailed);
            QCOMPARE(error.userFacingDescription(), description);
        }
        QCOMPARE(f.server.requests().size(), 1);
    }

    // The back end may repeat the token it refuses: it is neither shown nor logged.
    void profileFailuresNeverRepeatTheToken() {
        Fixture f;
        f.startSignIn();
        f.server.enqueue({.status = 401, .body = R"({"detail":"token tok-secret-1 revoked"})"});
        LogCapture capture;
        QVERIFY(f.auth.handleIncomingURL(
            QUrl(QStringLiteral("tavrel://auth/callback?token=tok-secret-1"))));
        QTRY_VERIFY(capture.contains(
            QStringLiteral("Failed loading account details after sign-in: Failed to load account "
                           "details (401): token •••• revoked")));

        f.server.enqueue({.status = 403, .body = "forbidden for tok-secret-1\n"});
        try {
            await(f.auth.refreshAccountDetails());
            QFAIL("expected a failure");
        } catch (const AuthError& error) {
            QCOMPARE(error.userFacingDescription(),
                     QStringLiteral("Failed to load account details (403): forbidden for ••••"));
        }
        QVERIFY(!capture.contains(QStringLiteral("tok-secret-1")));
    }

    void profileNamesAreSplitAndChosen_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("name of three words")
            << QByteArray("{\"name\":\" Ada King Lovelace \"}") << "Ada"
            << "King Lovelace";
        QTest::newRow("given_name only")
            << QByteArray("{\"given_name\":\" Ada \",\"name\":\"X Y\"}") << "Ada"
            << "Y";
        QTest::newRow("blank firstName hides first_name")
            << QByteArray("{\"firstName\":\" \",\"first_name\":\"Hidden\",\"name\":\"Ada B\"}")
            << "Ada"
            << "B";
        QTest::newRow("single word") << QByteArray("{\"name\":\"Ada\"}") << "Ada"
                                     << "<none>";
    }
    void profileNamesAreSplitAndChosen() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const AccountProfile profile = AccountProfile::fromProfileReply(reply);
        QCOMPARE(profile.firstName.value_or(QStringLiteral("<none>")), first);
        QCOMPARE(profile.lastName.value_or(QStringLiteral("<none>")), last);
    }

    void mistypedProfileFieldFailsTheWholeReply() {
        QVERIFY_THROWS_EXCEPTION(
            Error, AccountProfile::fromProfileReply("{\"email\":\"a@b.c\",\"family_name\":3}"));
    }

    void profileWithoutEmailKeepsTheEarlierOne() {
        Fixture f;
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.defaults->setValue(QStringLiteral("auth.account.email"), QStringLiteral("old@x.fr"));
        f.server.enqueue({.status = 200, .body = "{\"name\":\"Ada Lovelace\"}"});
        await(f.auth.refreshAccountDetails());
        QCOMPARE(f.defaults->string(QStringLiteral("auth.account.email")),
                 QStringLiteral("old@x.fr"));
        QCOMPARE(f.defaults->string(QStringLiteral("auth.account.lastName")),
                 QStringLiteral("Lovelace"));
    }

    void refreshWithoutTokenSendsNothing() {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(AuthError, await(f.auth.refreshAccountDetails()));
        QVERIFY(f.server.requests().isEmpty());
    }

    void signInLoadsTheProfileAndSignOutKeepsApiKeys() {
        Fixture f;
        Keychain().set(QStringLiteral("el-key"), QStringLiteral("apiKey.11l"));
        Keychain().set(QStringLiteral("mi-key"), QStringLiteral("apiKey.mistral"));
        f.startSignIn();
        f.server.enqueue({.status = 200, .body = "{\"email\":\" ada@x.fr \",\"name\":\"Ada L\"}"});
        QVERIFY(f.auth.handleIncomingURL(QUrl(QStringLiteral("tavrel://auth/callback?token=t"))));
        QTRY_COMPARE(f.defaults->string(QStringLiteral("auth.account.email")),
                     QStringLiteral("ada@x.fr"));
        f.auth.signOut();
        QTRY_VERIFY(!Keychain().contains(QStringLiteral("auth.token")));
        for (const char* key : {"auth.isSignedIn", "auth.account.email", "auth.account.firstName",
                                "auth.account.lastName"})
            QVERIFY(!f.defaults->contains(QLatin1String(key)));
        QCOMPARE(Keychain().get(QStringLiteral("apiKey.11l")), QStringLiteral("el-key"));
        QCOMPARE(Keychain().get(QStringLiteral("apiKey.mistral")), QStringLiteral("mi-key"));
    }

    void profileArrivingAfterSignOutIsDropped() {
        Fixture f;
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.server.enqueue({.status = 200, .body = "{\"email\":\"late@x.fr\"}", .delay = 300ms});
        auto task =
            spawnMain([&](std::stop_token token) { return f.auth.refreshAccountDetails(token); });
        QTRY_COMPARE(f.server.requests().size(), 1);
        f.auth.signOut();
        await(task.result());
        QVERIFY(!f.defaults->contains(QStringLiteral("auth.account.email")));
    }

    void profileArrivingAfterEnvironmentSwitchIsDropped() {
        Fixture f;
        ImitationServer staging;
        bool switched = false;
        AuthManager auth{*f.defaults, HttpClient::shared(), f.clock,
                         [&] { return switched ? staging.url() : f.server.url(); }};
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.server.enqueue({.status = 200, .body = "{\"email\":\"prod@x.fr\"}", .delay = 300ms});
        auto task =
            spawnMain([&](std::stop_token token) { return auth.refreshAccountDetails(token); });
        QTRY_COMPARE(f.server.requests().size(), 1);
        switched = true;
        await(task.result());
        QVERIFY(!f.defaults->contains(QStringLiteral("auth.account.email")));
    }
};

QTEST_GUILESS_MAIN(TestAuthManager)
#include "tst_auth_manager.moc"
