#include "app/app_delegate.h"
#include "core/log.h"
#include "core/settings_store.h"
#include "settings/app_configuration_model.h"
#include "support/log_capture.h"
#include "support/platform/in_memory_accessibility_trust.h"
#include "support/platform/in_memory_microphone_authorization.h"

#include <QTest>

using namespace tavrel;

namespace {

class FakeShell final : public ApplicationShell {
public:
    bool hasTrayHost() const override { return trayHost; }
    void observeTrayHost(std::function<void()> onChange) override {
        trayHostObservers.push_back(std::move(onChange));
    }
    void setTrayHost(bool present) {
        trayHost = present;
        for (const auto& observer : trayHostObservers)
            observer();
    }
    std::optional<ActivationPolicy> activationPolicy() const override {
        ++policyReads;
        return policy;
    }
    void setActivationPolicy(ActivationPolicy p) override { policy = p; }
    void activateIgnoringOtherApps() override { calls << QStringLiteral("activate"); }
    bool hasMainWindow() const override { return windowExists; }
    bool isMainWindowVisible() const override { return windowVisible; }
    bool isMainWindowMinimized() const override { return windowMinimized; }
    void deminiaturizeMainWindow() override {
        windowMinimized = false;
        calls << QStringLiteral("deminiaturize");
    }
    void bringMainWindowToFront() override { calls << QStringLiteral("front"); }
    void openMainWindow() override {
        windowExists = windowVisible = true;
        calls << QStringLiteral("open");
    }

    bool trayHost = true;
    std::vector<std::function<void()>> trayHostObservers;
    std::optional<ActivationPolicy> policy;
    mutable int policyReads = 0;
    bool windowExists = false;
    bool windowVisible = false;
    bool windowMinimized = false;
    QStringList calls;
};

struct Fixture {
    explicit Fixture(bool onboarded, bool microphone, bool accessibility) {
        if (onboarded)
            defaults->setValue(QStringLiteral("ui.hasCompletedOnboarding"), true);
        mic.currentStatus = microphone ? MicrophoneAuthorizationStatus::authorized
                                       : MicrophoneAuthorizationStatus::denied;
        trust.trusted = accessibility;
        model = std::make_unique<AppConfigurationModel>(MicrophonePermissionService(mic),
                                                        AccessibilityPermissionService(trust));
        delegate = std::make_unique<AppDelegate>(AppDelegate::Collaborators{
            *defaults, *model, shell, [this] { ++migrations; }, [this] { ++keyChecks; },
            [this](const QUrl& url) {
                authUrls << url;
                return true;
            }});
    }

    void launch() {
        delegate->applicationWillFinishLaunching();
        delegate->applicationDidFinishLaunching();
        QCoreApplication::processEvents();
    }

    QStringList lines(const testing::LogCapture& capture) const {
        QStringList result;
        for (const auto& entry : capture.entries(QStringLiteral("tavrelApp")))
            result << entry.message;
        return result;
    }

    std::unique_ptr<SettingsStore> defaults = SettingsStore::inMemory();
    InMemoryMicrophoneAuthorization mic;
    InMemoryAccessibilityTrust trust;
    std::unique_ptr<AppConfigurationModel> model;
    FakeShell shell;
    std::unique_ptr<AppDelegate> delegate;
    int migrations = 0;
    int keyChecks = 0;
    QList<QUrl> authUrls;
};

} // namespace

class TestAppDelegate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foregroundIsNeededUntilOnboardedAndGranted_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<bool>("accessibility");
        QTest::addColumn<bool>("foreground");
        for (int bits = 0; bits < 8; ++bits) {
            const bool o = bits & 1, m = bits & 2, a = bits & 4;
            QTest::addRow("onboarded=%d mic=%d ax=%d", o, m, a) << o << m << a << !(o && m && a);
        }
    }
    void foregroundIsNeededUntilOnboardedAndGranted() {
        QFETCH(bool, onboarded);
        QFETCH(bool, microphone);
        QFETCH(bool, accessibility);
        QFETCH(bool, foreground);
        Fixture f(onboarded, microphone, accessibility);
        QCOMPARE(f.delegate->needsForeground(), foreground);
    }

    void withoutTrayTheForegroundIsAlwaysNeeded() {
        Fixture f(true, true, true);
        f.shell.trayHost = false;
        QVERIFY(f.delegate->needsForeground());
    }

    void policyFollowsTheTrayHost() {
        Fixture f(true, true, true);
        f.launch();
        f.shell.windowExists = f.shell.windowVisible = true;
        testing::LogCapture capture;
        f.shell.setTrayHost(false);
        QCOMPARE(f.shell.policy, ActivationPolicy::regular);
        f.shell.setTrayHost(true);
        QCOMPARE(f.shell.policy, ActivationPolicy::accessory);
        QCOMPARE(f.lines(capture),
                 (QStringList{QStringLiteral("activation policy \u2192 regular"),
                              QStringLiteral("activation policy \u2192 accessory")}));
    }

    void firstLaunchSurfacesSettingsAsRegularApplication() {
        Fixture f(false, false, false);
        testing::LogCapture capture;
        f.launch();
        QCOMPARE(f.shell.policy, ActivationPolicy::regular);
        QCOMPARE(f.lines(capture),
                 (QStringList{QStringLiteral("activation policy \u2192 regular"),
                              QStringLiteral("launch: surfacing settings window")}));
        QCOMPARE(f.shell.calls, (QStringList{QStringLiteral("activate"), QStringLiteral("open")}));
        QCOMPARE(f.migrations, 1);
        QCOMPARE(f.keyChecks, 1);
        QCOMPARE(f.defaults->boolValue(QStringLiteral("experimental.smartPasteFormatting"), false),
                 true);
    }

    void onboardedAndGrantedStaysInTray() {
        Fixture f(true, true, true);
        testing::LogCapture capture;
        f.launch();
        QCOMPARE(f.shell.policy, ActivationPolicy::accessory);
        QVERIFY(f.lines(capture).contains(
            QStringLiteral("launch: foreground not needed, staying in menu bar")));
        QVERIFY(!f.shell.calls.contains(QStringLiteral("open")));
    }

    void permissionChangesSwitchThePolicyBackAndForth() {
        Fixture f(true, true, true);
        f.launch();
        f.shell.windowExists = f.shell.windowVisible = true;
        testing::LogCapture capture;
        f.trust.trusted = false;
        f.model->refresh();
        QTRY_COMPARE(f.shell.policy, ActivationPolicy::regular);
        f.trust.trusted = true;
        f.model->refresh();
        QTRY_COMPARE(f.shell.policy, ActivationPolicy::accessory);
        QCOMPARE(f.lines(capture).filter(QStringLiteral("activation policy")),
                 (QStringList{QStringLiteral("activation policy \u2192 regular"),
                              QStringLiteral("activation policy \u2192 accessory")}));
        QCOMPARE(f.shell.calls.mid(f.shell.calls.size() - 2),
                 (QStringList{QStringLiteral("activate"), QStringLiteral("front")}));
    }

    void accessibilityAloneIsNotTrackedWithoutMicrophone() {
        Fixture f(true, false, false);
        f.launch();
        const int reads = f.shell.policyReads;
        f.trust.trusted = true;
        f.model->refresh();
        QCoreApplication::processEvents();
        QCOMPARE(f.shell.policyReads, reads);
    }

    void unrelatedSettingReevaluatesSilently() {
        Fixture f(true, true, true);
        f.launch();
        const int reads = f.shell.policyReads;
        testing::LogCapture capture;
        f.defaults->setValue(QStringLiteral("sound.effectKind"), QStringLiteral("bell"));
        QCOMPARE(f.shell.policyReads, reads + 1);
        QVERIFY(f.lines(capture).isEmpty());
    }

    void reopenRestoresMinimizedWindow() {
        Fixture f(true, true, true);
        f.shell.windowExists = true;
        f.shell.windowMinimized = true;
        QCOMPARE(f.delegate->applicationShouldHandleReopen(false), false);
        QCOMPARE(f.shell.calls,
                 (QStringList{QStringLiteral("activate"), QStringLiteral("deminiaturize"),
                              QStringLiteral("front")}));
    }

    void urlsAreRoutedByLowerCaseSchemeAndHost_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("authCalls");
        QTest::newRow("main in capitals") << "TAVREL://MAIN" << QStringList() << 0;
        QTest::newRow("auth callback")
            << "tavrel://auth/callback?token=s3cr3t"
            << QStringList{QStringLiteral("auth callback handled=true")} << 1;
        QTest::newRow("no host") << "tavrel:settings"
                                 << QStringList{QStringLiteral("unknown tavrel host: ")} << 0;
        QTest::newRow("other host")
            << "tavrel://Elsewhere" << QStringList{QStringLiteral("unknown tavrel host: elsewhere")}
            << 0;
        QTest::newRow("other scheme")
            << "otherapp://main" << QStringList{QStringLiteral("ignoring non-tavrel scheme")} << 0;
    }
    void urlsAreRoutedByLowerCaseSchemeAndHost() {
        QFETCH(QString, url);
        QFETCH(QStringList, after);
        QFETCH(int, authCalls);
        Fixture f(true, true, true);
        testing::LogCapture capture;
        f.delegate->routeIncomingURL(QUrl(url));
        const QStringList lines = f.lines(capture);
        QVERIFY(lines.first().startsWith(QStringLiteral("incoming url=")));
        QCOMPARE(lines.mid(1), after);
        QCOMPARE(f.authUrls.size(), authCalls);
        QVERIFY(!capture.contains(QStringLiteral("s3cr3t")));
        QVERIFY(f.shell.calls.isEmpty());
    }

    void severalUrlsAreRoutedInOrderAndQueriesNeverLogged() {
        Fixture f(true, true, true);
        setDebugLoggingEnabled(true);
        testing::LogCapture capture;
        f.delegate->openURLs({QUrl(QStringLiteral("tavrel://auth/callback?token=one")),
                              QUrl(QStringLiteral("tavrel://main")),
                              QUrl(QStringLiteral("tavrel://auth/callback?token=two"))});
        setDebugLoggingEnabled(false);
        QCOMPARE(f.authUrls.size(), 2);
        QCOMPARE(f.authUrls.at(0).query(), QStringLiteral("token=one"));
        QCOMPARE(f.authUrls.at(1).query(), QStringLiteral("token=two"));
        QVERIFY(!capture.contains(QStringLiteral("token=")));
        QCOMPARE(f.lines(capture).first(),
                 QStringLiteral("application [tavrel://auth/callback, tavrel://main, "
                                "tavrel://auth/callback]"));
    }

    void emptyUrlEventIsAnError() {
        Fixture f(true, true, true);
        testing::LogCapture capture;
        f.delegate->openURLs({});
        const auto entries = capture.entries(QStringLiteral("tavrelApp"));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().type, QtWarningMsg);
        QCOMPARE(entries.first().message,
                 QStringLiteral("Application open URL event received with no URLs"));
    }
};

QTEST_GUILESS_MAIN(TestAppDelegate)
#include "tst_app_delegate.moc"
