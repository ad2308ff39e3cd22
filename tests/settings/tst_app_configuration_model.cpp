#include "settings/app_configuration_model.h"
#include "support/log_capture.h"
#include "support/platform/in_memory_accessibility_trust.h"
#include "support/platform/in_memory_microphone_authorization.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavrel;

class TestAppConfigurationModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void creationReadsBothFlagsAndLogsThem() {
        InMemoryMicrophoneAuthorization microphone;
        microphone.currentStatus = MicrophoneAuthorizationStatus::authorized;
        InMemoryAccessibilityTrust trust;
        trust.trusted = true;
        testing::LogCapture capture;
        AppConfigurationModel model{MicrophonePermissionService(microphone),
                                    AccessibilityPermissionService(trust)};
        QVERIFY(model.microphoneGranted());
        QVERIFY(model.accessibilityGranted());
        const auto lines = capture.entries(QStringLiteral("AppConfigurationModel"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().message, QStringLiteral("micGranted=true axGranted=true"));
    }

    void refreshNotifiesOnlyWhatChanged() {
        InMemoryMicrophoneAuthorization microphone;
        microphone.currentStatus = MicrophoneAuthorizationStatus::denied;
        InMemoryAccessibilityTrust trust;
        AppConfigurationModel model{MicrophonePermissionService(microphone),
                                    AccessibilityPermissionService(trust)};
        QSignalSpy micSpy(&model, &AppConfigurationModel::microphoneGrantedChanged);
        QSignalSpy axSpy(&model, &AppConfigurationModel::accessibilityGrantedChanged);
        model.refresh();
        QCOMPARE(micSpy.count() + axSpy.count(), 0);
        trust.trusted = true;
        model.refresh();
        QCOMPARE(axSpy.count(), 1);
        QCOMPARE(micSpy.count(), 0);
        model.setAccessibilityGranted(true);
        QCOMPARE(axSpy.count(), 1);
    }

    void microphoneRequestAnswersOnMainThreadLater() {
        InMemoryMicrophoneAuthorization microphone;
        microphone.grantOnRequest = true;
        std::optional<bool> answer;
        MicrophonePermissionService(microphone).requestAccess([&](bool granted) {
            answer = granted;
        });
        QVERIFY(!answer);
        QTRY_COMPARE(answer, std::optional<bool>(true));
    }
};

QTEST_MAIN(TestAppConfigurationModel)
#include "tst_app_configuration_model.moc"
