#include "core/environment.h"
#include "platform/linux/feed_updater.h"
#include "settings/check_for_updates_view.h"
#include "settings/general/developer_section.h"
#include "settings/general/general_tab_view.h"
#include "settings/general/preferences_input.h"
#include "settings/general/shortcut_input.h"
#include "settings/status_menu.h"
#include "settings_fixture.h"
#include "support/await.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace tavrel;
using namespace std::chrono_literals;

namespace {

// An updater whose flag the test sets.
class FakeUpdater final : public Updater {
public:
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override { ++checks; }
    void setCanCheck(bool value) {
        canCheck = value;
        Q_EMIT canCheckForUpdatesChanged(value);
    }

    bool canCheck = false;
    int checks = 0;
};

QStringList visibleTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

const QString developer = QStringLiteral("dev@tavrel.fr");

} // namespace

class TestGeneralTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void launchAtLoginFollowsTheService_data() {
        QTest::addColumn<bool>("turnOn");
        QTest::addColumn<int>("statusAfter");
        QTest::addColumn<bool>("shown");
        QTest::newRow("on") << true << int(LoginItemStatus::enabled) << true;
        QTest::newRow("on, awaiting approval")
            << true << int(LoginItemStatus::requiresApproval) << true;
        QTest::newRow("off") << false << int(LoginItemStatus::notRegistered) << false;
    }

    void launchAtLoginFollowsTheService() {
        QFETCH(bool, turnOn);
        QFETCH(int, statusAfter);
        QFETCH(bool, shown);
        testing::SettingsFixture f;
        f.loginItems.currentStatus =
            turnOn ? LoginItemStatus::notRegistered : LoginItemStatus::enabled;
        PreferencesInput card(*f.defaults, LaunchAtLoginService(f.loginItems));
        card.show();
        QCOMPARE(card.toggle()->isChecked(), !turnOn);

        // The service settles on its own status after the call, as a pending approval does.
        f.loginItems.currentStatus = LoginItemStatus(statusAfter);
        card.toggle()->click();
        QCOMPARE(card.toggle()->isChecked(), shown);
        QCOMPARE(f.defaults->boolValue("launchAtLogin", !shown), shown);
        QVERIFY(!card.alert());
    }

    void failedChangeRevertsAndAlerts_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("with a description") << "Couldn't write the autostart entry: disk full"
                                            << "Couldn't write the autostart entry: disk full";
        QTest::newRow("without one") << ""
                                     << "Please try again.";
    }

    void failedChangeRevertsAndAlerts() {
        QFETCH(QString, error);
        QFETCH(QString, message);
        testing::SettingsFixture f;
        f.loginItems.registerFailure = LoginItemError(LoginItemError::writeFailed, error);
        PreferencesInput card(*f.defaults, LaunchAtLoginService(f.loginItems));
        card.show();

        card.toggle()->click();
        QVERIFY(!card.toggle()->isChecked());
        QCOMPARE(f.defaults->boolValue("launchAtLogin", true), false);
        QVERIFY(card.alert());
        QCOMPARE(card.alert()->windowTitle(), QStringLiteral("Unable to update Launch at login"));
        QCOMPARE(card.alert()->text(), message);

        card.alert()->findChild<QPushButton*>("openLoginItemsButton")->click();
        QCOMPARE(f.loginItems.settingsOpened, 1);
        QVERIFY(!card.alert());
        QVERIFY(!card.errorMessage());
    }

    void alreadyRegisteredCountsAsSuccess() {
        testing::SettingsFixture f;
        f.loginItems.registerFailure =
            LoginItemError(LoginItemError::alreadyRegistered, QStringLiteral("exists"));
        f.loginItems.currentStatus = LoginItemStatus::enabled;
        f.defaults->setValue("launchAtLogin", false);
        PreferencesInput card(*f.defaults, LaunchAtLoginService(f.loginItems));
        card.setLaunchAtLogin(true);
        QVERIFY(card.toggle()->isChecked());
        QVERIFY(!card.alert());
    }

    void showingTheCardReadsTheStatus() {
        testing::SettingsFixture f;
        f.defaults->setValue("launchAtLogin", false);
        f.loginItems.currentStatus = LoginItemStatus::requiresApproval;
        PreferencesInput card(*f.defaults, LaunchAtLoginService(f.loginItems));
        card.show();
        QVERIFY(card.toggle()->isChecked());
    }

    void developerCardOnlyForExactAddress_data() {
        QTest::addColumn<QStringList>("developers");
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none configured") << QStringList{} << developer << false;
        QTest::newRow("exact") << QStringList{developer} << developer << true;
        QTest::newRow("other case") << QStringList{developer} << "Dev@tavrel.fr" << false;
        QTest::newRow("part of the address") << QStringList{developer} << "dev@tavrel" << false;
        QTest::newRow("signed out") << QStringList{developer} << "" << false;
    }

    void developerCardOnlyForExactAddress() {
        QFETCH(QStringList, developers);
        QFETCH(QString, signedIn);
        QFETCH(bool, shown);
        testing::SettingsFixture f;
        f.defaults->setValue("auth.account.email", signedIn);
        f.environment.developerAccountEmails = QSet<QString>(developers.begin(), developers.end());
        GeneralTabView tab(f.environment);
        tab.show();
        QCOMPARE(tab.findChild<DeveloperSection*>()->isVisible(), shown);
    }

    void environmentPickerHasAVisibleLabel() {
        testing::SettingsFixture f;
        f.defaults->setValue("auth.account.email", developer);
        DeveloperSection section(*f.defaults, {developer}, f.auth);
        section.show();
        auto* picker = section.findChild<QWidget*>(QStringLiteral("apiEnvironmentPicker"));
        QLabel* label = nullptr;
        for (QLabel* candidate : section.findChildren<QLabel*>()) {
            if (candidate->text() == QStringLiteral("API environment"))
                label = candidate;
        }
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->buddy(), picker);
        QCOMPARE(picker->accessibleName(), label->text());
        // The label stands before the segments, on their line.
        const QRect labelArea(label->mapTo(&section, QPoint()), label->size());
        const QRect pickerArea(picker->mapTo(&section, QPoint()), picker->size());
        QVERIFY(labelArea.right() < pickerArea.left());
        QVERIFY(labelArea.center().y() >= pickerArea.top() &&
                labelArea.center().y() <= pickerArea.bottom());
    }

    void environmentSwitchSignsOut() {
        testing::SettingsFixture f;
        f.defaults->setValue("auth.account.email", developer);
        f.defaults->setValue("api.environment", "something else");
        DeveloperSection section(*f.defaults, {developer}, f.auth);
        section.show();
        QVERIFY(section.segment(APIEnvironment::production)->isChecked());

        // The segment already selected: no write, nobody signed out.
        section.segment(APIEnvironment::production)->click();
        QCOMPARE(f.defaults->stringValue("api.environment", {}), QStringLiteral("something else"));
        QVERIFY(section.isVisible());

        section.segment(APIEnvironment::staging)->click();
        QCOMPARE(f.defaults->stringValue("api.environment", {}), QStringLiteral("staging"));
        QVERIFY(!f.defaults->contains("auth.account.email"));
        QVERIFY(!section.isVisible());
    }

    // Each row shows its own refusal, as the monitors publish it, and drops it once registered.
    void rowsShowRefusedShortcuts_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<Shortcut>("refused");
        QTest::addColumn<QString>("text");
        QTest::newRow("toggle held by another program")
            << QStringLiteral("shortcut.toggleRecording") << Shortcut::defaultToggleRecording()
            << QStringLiteral("Alt+Space could not be registered. Another program may be using "
                              "it; choose another shortcut.");
        QTest::newRow("hold chord not watched")
            << QStringLiteral("shortcut.holdToSpeak") << Shortcuts::defaultHoldToSpeak()
            << QStringLiteral("Ctrl+Alt could not be registered. Another program may be using "
                              "it; choose another shortcut.");
    }

    void rowsShowRefusedShortcuts() {
        QFETCH(QString, row);
        QFETCH(Shortcut, refused);
        QFETCH(QString, text);
        testing::SettingsFixture f;
        GeneralTabView tab(f.environment);
        tab.show();
        const auto rows = tab.findChildren<ShortcutInput*>();
        QCOMPARE(rows.size(), 3);
        ShortcutStore* store = &f.shortcuts.toggleRecording();
        if (row == f.shortcuts.holdToSpeak().key())
            store = &f.shortcuts.holdToSpeak();
        for (const ShortcutInput* input : rows)
            QVERIFY(input->registrationProblem().isEmpty());

        f.shortcuts.registrationState().report(*store, refused);
        for (const ShortcutInput* input : rows) {
            const bool isRow = input->objectName() == QStringLiteral("shortcutInput.") + row;
            QCOMPARE(input->registrationProblem(), isRow ? text : QString());
            auto* label = input->findChild<QLabel*>(QStringLiteral("shortcutProblemText.") + row);
            QCOMPARE(label != nullptr && label->isVisible(), isRow);
        }
        auto* problemLabel = tab.findChild<QLabel*>(QStringLiteral("shortcutProblemText.") + row);
        QCOMPARE(problemLabel->accessibleName(), text);
        // Reached by Tab, the key caps carry the refusal for a screen reader too.
        auto* caps = tab.findChild<QAbstractButton*>(QStringLiteral("shortcutKeys.") + row);
        QVERIFY(caps->accessibleDescription().endsWith(text));

        f.shortcuts.registrationState().report(*store, std::nullopt);
        for (const ShortcutInput* input : rows)
            QVERIFY(input->registrationProblem().isEmpty());
        QVERIFY(!problemLabel->isVisible());
        QVERIFY(!caps->accessibleDescription().contains(text));
    }

    void menuWithAndWithoutUpdater() {
        StatusMenu plain(
            nullptr, [] {}, QStringLiteral("Tavrel 1.0"));
        QCOMPARE(visibleTexts(plain), (QStringList{"Settings", "---", "Quit", "Tavrel 1.0"}));

        FakeUpdater updater;
        StatusMenu withUpdates(
            &updater, [] {}, QStringLiteral("Tavrel 1.0"));
        QCOMPARE(visibleTexts(withUpdates),
                 (QStringList{"Settings", "---", "Check for Updates", "Quit", "Tavrel 1.0"}));
        QAction* check = withUpdates.findChild<QAction*>("checkForUpdatesAction");
        QVERIFY(!check->isEnabled());
        updater.setCanCheck(true);
        QVERIFY(check->isEnabled());
        check->trigger();
        QCOMPARE(updater.checks, 1);
    }

    void settingsItemOpensTheWindow() {
        int opened = 0;
        StatusMenu menu(
            nullptr, [&opened] { ++opened; }, QStringLiteral("Tavrel 1.0"));
        QAction* settings = menu.findChild<QAction*>("settingsAction");
        QCOMPARE(settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
        settings->trigger();
        QCOMPARE(opened, 1);
    }

    void updatesCardOnlyWithUpdater() {
        testing::SettingsFixture f;
        {
            GeneralTabView tab(f.environment);
            QVERIFY(!tab.findChild<QWidget*>("updatesCard"));
        }
        FakeUpdater updater;
        updater.canCheck = true;
        f.environment.updater = &updater;
        GeneralTabView tab(f.environment);
        QVERIFY(tab.findChild<QWidget*>("updatesCard"));
        QCOMPARE(tab.findChild<QLabel*>("currentVersionLabel")->text(),
                 QStringLiteral("Currently version ") + appVersionString());
        auto* button = tab.findChild<CheckForUpdatesView*>();
        QVERIFY(button->isEnabled());
        updater.setCanCheck(false);
        QVERIFY(!button->isEnabled());
    }

    void feedUpdaterReadsTheFeed_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("version");
        const auto newer = int(UpdateCheckResult::Outcome::newerVersion);
        const auto same = int(UpdateCheckResult::Outcome::upToDate);
        const auto failed = int(UpdateCheckResult::Outcome::failed);
        QTest::newRow("newer") << 200
                               << QByteArray("{\"version\":\"1.10.0\",\"notes\":\"Faster.\","
                                             "\"url\":\"https://tavrel.fr/download\"}")
                               << newer << "1.10.0";
        QTest::newRow("same") << 200
                              << QByteArray(
                                     "{\"version\":\"1.2.0\",\"url\":\"https://tavrel.fr/d\"}")
                              << same << "1.2.0";
        QTest::newRow("older") << 200
                               << QByteArray(
                                      "{\"version\":\"1.1.9\",\"url\":\"https://tavrel.fr/d\"}")
                               << same << "1.1.9";
        QTest::newRow("malformed") << 200 << QByteArray("{\"version\":") << failed << "";
        QTest::newRow("no version")
            << 200 << QByteArray("{\"url\":\"https://tavrel.fr/d\"}") << failed << "";
        QTest::newRow("page not on the web")
            << 200 << QByteArray("{\"version\":\"9.0\",\"url\":\"file:///usr/bin/sh\"}") << failed
            << "";
        QTest::newRow("server error") << 500 << QByteArray() << failed << "";
    }

    void feedUpdaterReadsTheFeed() {
        QFETCH(int, status);
        QFETCH(QByteArray, feed);
        QFETCH(int, outcome);
        QFETCH(QString, version);
        testing::SettingsFixture f;
        f.server.enqueue({.status = status, .body = feed});
        FeedUpdater updater(f.client, f.server.url("/feed.json"), QStringLiteral("1.2.0"));
        const UpdateCheckResult result = testing::await(updater.check());
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.version, version);
        if (result.outcome == UpdateCheckResult::Outcome::newerVersion) {
            QCOMPARE(result.downloadPage, QUrl("https://tavrel.fr/download"));
            QCOMPARE(result.notes, QStringLiteral("Faster."));
        }
        if (result.outcome == UpdateCheckResult::Outcome::failed)
            QVERIFY(!result.error.isEmpty());
    }

    void feedUpdaterWithoutAnswer() {
        testing::SettingsFixture f;
        f.server.enqueue({.delay = 5s});
        FeedUpdater updater(f.client, f.server.url("/feed.json"), QStringLiteral("1.2.0"), 200ms);
        QSignalSpy finished(&updater, &Updater::checkFinished);
        QSignalSpy flag(&updater, &Updater::canCheckForUpdatesChanged);
        updater.checkForUpdates();
        QVERIFY(!updater.canCheckForUpdates());
        QVERIFY(finished.wait(5000));
        QCOMPARE(int(finished.at(0).at(0).value<UpdateCheckResult>().outcome),
                 int(UpdateCheckResult::Outcome::failed));
        QVERIFY(updater.canCheckForUpdates());
        QCOMPARE(flag.count(), 2);
    }

    // Pictures for a reviewer: every card shown, idle and while a row records.
    void screenshots_data() { testing::addPaletteRows(); }

    void screenshots() {
        QFETCH(bool, dark);
        testing::useDarkPalette(dark);
        testing::SettingsFixture f;
        f.defaults->setValue("auth.account.email", developer);
        f.environment.developerAccountEmails = {developer};
        FakeUpdater updater;
        updater.canCheck = true;
        f.environment.updater = &updater;
        f.shortcuts.retryLastRecording().disable();
        f.shortcuts.registrationState().report(f.shortcuts.toggleRecording(),
                                               Shortcut::defaultToggleRecording());
        GeneralTabView tab(f.environment);
        tab.resize(560, 640);
        tab.show();
        const QString suffix = testing::paletteSuffix(dark);
        const QImage idle = testing::saveScreenshot(tab, QStringLiteral("general") + suffix);
        QCOMPARE(QColor(idle.pixel(3, idle.height() - 3)).lightnessF() < 0.3, dark);
        tab.findChild<QAbstractButton*>("shortcutKeys.shortcut.holdToSpeak")->click();
        testing::saveScreenshot(tab, QStringLiteral("general-recording") + suffix);
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
};

QTEST_MAIN(TestGeneralTab)
#include "tst_general_tab.moc"
