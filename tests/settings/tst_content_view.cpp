#include "settings/content_view.h"
#include "settings/onboarding/onboarding_view.h"
#include "settings/permission_refresh_schedule.h"
#include "settings/tabs_view.h"
#include "settings_fixture.h"

#include <QPointer>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

class TestContentView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onboardingUntilCompletedThenTabsAndBack() {
        SettingsFixture f;
        ContentView view(f.environment, Tabs::home);
        view.show();
        QVERIFY(view.onboardingView());
        QVERIFY(!view.tabsView());
        QVERIFY(view.onboardingView()->height() >= 550);
        QVERIFY(view.onboardingView()->height() <= 560);

        QPointer<OnboardingView> onboarding = view.onboardingView();
        f.completeOnboarding();
        QVERIFY(view.tabsView());
        QVERIFY(!view.onboardingView());
        QCOMPARE(view.tabsView()->currentTab(), Tabs::home);
        QTRY_VERIFY(!onboarding);

        view.tabsView()->selectTab(Tabs::sounds);
        f.defaults->remove(QStringLiteral("ui.hasCompletedOnboarding"));
        QVERIFY(view.onboardingView());
        QVERIFY(!view.tabsView());

        // Back to the tabs: a fresh view, starting again at the initial tab.
        f.completeOnboarding();
        QCOMPARE(view.tabsView()->currentTab(), Tabs::home);
    }

    void showingTheWindowReadsThePermissionsAfresh() {
        SettingsFixture f;
        ContentView view(f.environment, Tabs::home);
        f.report(true, true);
        QVERIFY(!f.model->microphoneGranted());
        view.show();
        QTRY_VERIFY(f.model->microphoneGranted() && f.model->accessibilityGranted());
    }

    void pollsOnlyWhileShownAndAPermissionIsMissing() {
        SettingsFixture f(true, false);
        QWidget window;
        PermissionRefreshSchedule schedule(*f.model, &window, 20ms);
        QVERIFY(!schedule.isPolling());
        window.show();
        QVERIFY(schedule.isPolling());

        // A grant made elsewhere arrives without any event of ours.
        f.report(true, true);
        QTRY_VERIFY(f.model->accessibilityGranted());
        QVERIFY(!schedule.isPolling());

        f.grant(false, true);
        QVERIFY(schedule.isPolling());
        window.hide();
        QVERIFY(!schedule.isPolling());
    }

    void gainingFocusReadsThePermissionsAfresh() {
        SettingsFixture f(true, true);
        QWidget window;
        QWidget other;
        PermissionRefreshSchedule schedule(*f.model, &window, 20ms);
        window.show();
        other.show();
        QTRY_VERIFY(!f.model->isRefreshing());
        QVERIFY(!schedule.isPolling());
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        f.report(false, true);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(!f.model->microphoneGranted());
    }

    void onboardingPollsAlsoWithBothGranted() {
        SettingsFixture f(true, true);
        ContentView view(f.environment, Tabs::home);
        view.show();
        QVERIFY(view.refreshSchedule()->isPolling());
        f.completeOnboarding();
        QVERIFY(!view.refreshSchedule()->isPolling());
    }
};

QTEST_MAIN(TestContentView)
#include "tst_content_view.moc"
