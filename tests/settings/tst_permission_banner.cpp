#include "settings/permission_regression_banner.h"
#include "settings/permission_regression_row.h"
#include "settings_fixture.h"
#include "support/log_capture.h"
#include "widgets/prominent_button.h"

#include <QLayout>
#include <QPointer>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

QStringList rowTitles(const PermissionRegressionBanner& banner) {
    QStringList titles;
    for (const auto* row : banner.rows())
        titles << row->title();
    return titles;
}

} // namespace

class TestPermissionBanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rows_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<bool>("accessibility");
        QTest::addColumn<QStringList>("titles");
        const QString mic = QStringLiteral("Microphone access is off");
        const QString ax = QStringLiteral("Accessibility access is off");
        QTest::newRow("both granted") << true << true << true << QStringList{};
        QTest::newRow("accessibility lost") << true << true << false << QStringList{ax};
        QTest::newRow("microphone lost") << true << false << true << QStringList{mic};
        QTest::newRow("both lost") << true << false << false << QStringList{mic, ax};
        QTest::newRow("before onboarding") << false << false << false << QStringList{};
    }

    void rows() {
        QFETCH(bool, onboarded);
        QFETCH(bool, microphone);
        QFETCH(bool, accessibility);
        QFETCH(QStringList, titles);
        SettingsFixture f(microphone, accessibility);
        if (onboarded)
            f.completeOnboarding();
        PermissionRegressionBanner banner(*f.model, *f.defaults);
        QCOMPARE(rowTitles(banner), titles);
        QCOMPARE(banner.layout()->contentsMargins().top(), titles.isEmpty() ? 0 : 12);
        QCOMPARE(banner.isHidden(), titles.isEmpty());
    }

    void rowsGrowInAndShrinkAway() {
        SettingsFixture f(true, false);
        f.completeOnboarding();
        QWidget window;
        auto* banner = new PermissionRegressionBanner(*f.model, *f.defaults, &window);
        window.show();
        QPointer<PermissionRegressionRow> row = banner->accessibilityRow();
        f.grant(true, true);
        QVERIFY(banner->rows().isEmpty());
        QVERIFY(row);
        QVERIFY(!banner->isHidden());
        QTRY_VERIFY(!row);
        QVERIFY(banner->isHidden());

        f.grant(false, true);
        QVERIFY(!banner->isHidden());
        QVERIFY(banner->microphoneRow()->maximumHeight() < QWIDGETSIZE_MAX);
        QTRY_COMPARE(banner->microphoneRow()->maximumHeight(), QWIDGETSIZE_MAX);
    }

    void rowsFollowTheFlagsAndOnboarding() {
        SettingsFixture f(true, true);
        PermissionRegressionBanner banner(*f.model, *f.defaults);
        f.grant(true, false);
        QVERIFY(rowTitles(banner).isEmpty());
        f.completeOnboarding();
        QCOMPARE(rowTitles(banner), QStringList{QStringLiteral("Accessibility access is off")});
        f.grant(false, false);
        QCOMPARE(banner.rows().size(), 2);
        f.grant(true, true);
        QVERIFY(banner.rows().isEmpty());
        f.grant(false, true);
        f.defaults->remove(QStringLiteral("ui.hasCompletedOnboarding"));
        QVERIFY(banner.rows().isEmpty());
    }

    void grantMicrophoneAsksAndLogsUnderTheBannersName() {
        SettingsFixture f(false, true);
        f.completeOnboarding();
        f.microphone.currentStatus = MicrophoneAuthorizationStatus::notDetermined;
        f.microphone.grantOnRequest = true;
        PermissionRegressionBanner banner(*f.model, *f.defaults);
        LogCapture capture;
        QCOMPARE(banner.microphoneRow()->actionButton()->text(),
                 QStringLiteral("Grant microphone"));
        banner.microphoneRow()->actionButton()->click();
        QTRY_VERIFY(banner.rows().isEmpty());
        const auto lines = capture.entries(QStringLiteral("PermissionRegressionBanner"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().message, QStringLiteral("microphone requestAccess granted=true"));
    }

    void grantAccessibilityRequestsTrust() {
        SettingsFixture f(true, false);
        f.completeOnboarding();
        f.trust.grantOnRequest = true;
        PermissionRegressionBanner banner(*f.model, *f.defaults);
        banner.accessibilityRow()->actionButton()->click();
        QTRY_VERIFY(banner.rows().isEmpty());
        QCOMPARE(f.trust.requestCount, 1);
    }
};

QTEST_MAIN(TestPermissionBanner)
#include "tst_permission_banner.moc"
