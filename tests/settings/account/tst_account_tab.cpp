#include "credentials/keychain.h"
#include "settings/account/account_cards.h"
#include "settings/account/account_tab_view.h"
#include "settings/account/account_tab_view_model.h"
#include "settings/account/developer_reset_section.h"
#include "settings/content_view.h"
#include "settings/tab_view_factory.h"
#include "settings_fixture.h"
#include "support/await.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

namespace {

const QByteArray profile =
    "{\"email\":\"ada@x.fr\",\"first_name\":\"Ada\",\"last_name\":\"Lovelace\"}";

void signIn(SettingsFixture& f, const QString& email = {}) {
    Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
    f.defaults->setValue(QStringLiteral("auth.isSignedIn"), true);
    if (!email.isEmpty())
        f.defaults->setValue(QStringLiteral("auth.account.email"), email);
}

} // namespace

class TestAccountTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Keychain().deleteAll(); }

    void theDisplayName_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << "Ada"
                              << "Lovelace"
                              << "Ada Lovelace";
        QTest::newRow("padded first, empty last") << "  Ada \n"
                                                  << ""
                                                  << "Ada";
        QTest::newRow("last only") << ""
                                   << " Lovelace"
                                   << "Lovelace";
        QTest::newRow("blank") << " "
                               << "\t"
                               << "Account";
        QTest::newRow("none") << ""
                              << ""
                              << "Account";
    }

    void theDisplayName() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, shown);
        QCOMPARE(accountDisplayName(first, last), shown);
    }

    void aSecondLoadIsSkippedWhileOneRuns() {
        SettingsFixture f;
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.server.enqueue({.status = 200, .body = profile, .delay = 300ms});
        AccountTabViewModel model(f.auth, f.environment.openURL, false);
        auto first = spawnMain([&](std::stop_token) { return model.loadAccountDetails(); });
        QTRY_VERIFY(model.isLoadingAccountDetails());
        await(model.loadAccountDetails());
        QVERIFY(model.isLoadingAccountDetails());
        await(first.result());
        QVERIFY(!model.isLoadingAccountDetails());
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.defaults->string(QStringLiteral("auth.account.email")),
                 QStringLiteral("ada@x.fr"));
    }

    void signingOutDuringALoadClearsEverything() {
        SettingsFixture f;
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.server.enqueue({.status = 400, .body = "{\"detail\":\"boom\"}", .delay = 300ms});
        AccountTabViewModel model(f.auth, f.environment.openURL, false);
        auto load = spawnMain([&](std::stop_token) { return model.loadAccountDetails(); });
        QTRY_VERIFY(model.isLoadingAccountDetails());
        model.signOut();
        QVERIFY(!model.isLoadingAccountDetails());
        QTRY_VERIFY(!Keychain().contains(QStringLiteral("auth.token")));
        await(load.result());
        // The failed load of the signed-out account shows nothing.
        QVERIFY(!model.isLoadingAccountDetails());
        QCOMPARE(model.accountDetailsErrorMessage(), QString());
    }

    void aFailedLoadShowsTheErrorBlock() {
        SettingsFixture f;
        f.server.enqueue({.status = 400, .body = "{\"detail\":\"boom\"}"});
        signIn(f);
        AccountTabView tab(f.environment);
        auto* card = qobject_cast<ConnectedAccountCard*>(tab.card());
        QVERIFY(card);
        QTRY_VERIFY(card->showsError());
        QCOMPARE(card->errorText()->text(),
                 QStringLiteral("Failed to load account details (400): boom"));
        f.server.enqueue({.status = 200, .body = profile});
        card->retryButton()->click();
        QTRY_VERIFY(!card->showsError());
        QTRY_COMPARE(card->header()->text(), QStringLiteral("Ada Lovelace"));
        QCOMPARE(card->email()->text(), QStringLiteral("ada@x.fr"));
    }

    void signInOpensTheLoginAddress() {
        SettingsFixture f;
        f.server.enqueue({.status = 200, .body = "{\"url\":\"https://accounts.example/o/login\"}"});
        AccountTabView tab(f.environment);
        auto* card = qobject_cast<LoggedOutCard*>(tab.card());
        QVERIFY(card);
        QCOMPARE(card->signInButton()->text(), QStringLiteral("Continue with Google"));
        card->signInButton()->click();
        QTRY_COMPARE(f.openedURLs,
                     QList<QUrl>{QUrl(QStringLiteral("https://accounts.example/o/login"))});
        QVERIFY(card->signInButton()->isEnabled());
        QVERIFY(card->errorText()->isHidden());
    }

    void aFailedSignInShowsTheFallback() {
        SettingsFixture f;
        f.server.enqueue({.status = 200, .body = "{}"});
        AccountTabViewModel model(f.auth, f.environment.openURL, false);
        await(model.startGoogleSignIn());
        QCOMPARE(model.authErrorMessage(),
                 QStringLiteral("Server did not provide a Google authorization URL."));
        QVERIFY(f.openedURLs.isEmpty());
        QCOMPARE(
            AccountTabViewModel::errorMessage(std::make_exception_ptr(std::runtime_error("x")),
                                              QStringLiteral("Failed to start Google sign-in.")),
            QStringLiteral("Failed to start Google sign-in."));
    }

    void previewsLoadNothing() {
        SettingsFixture f;
        AccountTabViewModel model(f.auth, f.environment.openURL, true);
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        await(model.handleSignedInChange(true));
        QVERIFY(f.server.requests().isEmpty());
    }

    void theDeveloperSectionShowsOnlyForDeveloperAccounts_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("shown");
        QTest::newRow("developer") << "dev@tavrel.test" << true;
        QTest::newRow("other case") << "Dev@tavrel.test" << false;
        QTest::newRow("other") << "ada@x.fr" << false;
        QTest::newRow("signed out") << "" << false;
    }

    void theDeveloperSectionShowsOnlyForDeveloperAccounts() {
        QFETCH(QString, email);
        QFETCH(bool, shown);
        SettingsFixture f;
        f.defaults->setValue(QStringLiteral("auth.account.email"), email);
        AccountTabView tab(f.environment);
        QCOMPARE(!tab.developerSection()->isHidden(), shown);
    }

    void cancellingTheEraseChangesNothing() {
        SettingsFixture f;
        f.completeOnboarding();
        signIn(f, QStringLiteral("dev@tavrel.test"));
        Keychain().set(QStringLiteral("k"), QStringLiteral("apiKey.mistral"));
        AccountTabView tab(f.environment);
        tab.developerSection()->eraseButton()->click();
        QMessageBox* dialog = tab.developerSection()->confirmation();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("Erase all local data?"));
        dialog->findChild<QPushButton*>(QStringLiteral("eraseCancel"))->click();
        QTest::qWait(50);
        QVERIFY(Keychain().contains(QStringLiteral("apiKey.mistral")));
        QVERIFY(Keychain().contains(QStringLiteral("auth.token")));
        QVERIFY(f.defaults->contains(QStringLiteral("auth.isSignedIn")));
        QVERIFY(f.defaults->contains(QStringLiteral("ui.hasCompletedOnboarding")));
    }

    void erasingReturnsToAFirstLaunch() {
        SettingsFixture f;
        const QString smartPaste = QStringLiteral("experimental.smartPasteFormatting");
        f.defaults->registerDefaults({{smartPaste, true}});
        f.defaults->setValue(smartPaste, false);
        f.completeOnboarding();
        signIn(f, QStringLiteral("dev@tavrel.test"));
        Keychain().set(QStringLiteral("k"), QStringLiteral("apiKey.mistral"));
        Keychain().set(QStringLiteral("e"), QStringLiteral("apiKey.11l"));
        ContentView window(f.environment, Tabs::account);
        window.show();
        auto* tab = window.findChild<AccountTabView*>();
        QVERIFY(tab);
        tab->developerSection()->eraseButton()->click();
        tab->developerSection()
            ->confirmation()
            ->findChild<QPushButton*>(QStringLiteral("eraseEverything"))
            ->click();
        QTRY_VERIFY(f.defaults->keys().isEmpty());
        QTRY_VERIFY(!Keychain().contains(QStringLiteral("apiKey.mistral")));
        QVERIFY(!Keychain().contains(QStringLiteral("apiKey.11l")));
        QVERIFY(!Keychain().contains(QStringLiteral("auth.token")));
        QCOMPARE(f.defaults->boolValue(smartPaste, false), true);
        QTRY_VERIFY(window.onboardingView());
        for (const APIKeyProvider provider : allAPIKeyProviders)
            QTRY_COMPARE(f.keyHealth.state(provider), APIKeyValidationState::idle());
    }
};

QTEST_MAIN(TestAccountTab)
#include "tst_account_tab.moc"
