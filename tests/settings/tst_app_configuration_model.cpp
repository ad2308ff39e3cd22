#include "core/main_thread.h"
#include "settings/app_configuration_model.h"
#include "support/log_capture.h"
#include "support/platform/in_memory_accessibility_trust.h"
#include "support/platform/in_memory_microphone_authorization.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>

using namespace tavrel;

namespace {

// Counts status reads and notes whether any after the first ran on the main thread.
class ThreadRecordingMicrophone final : public MicrophoneAuthorization {
public:
    MicrophoneAuthorizationStatus status() const override {
        const int read = ++m_reads;
        if (read > 1 && isMainThread())
            m_mainThreadRead = true;
        return MicrophoneAuthorizationStatus::authorized;
    }
    void requestAccess(std::function<void(bool)>) override {}
    void openSettings() override {}

    int reads() const { return m_reads; }
    bool readOnMainThreadAfterCreation() const { return m_mainThreadRead; }

private:
    mutable std::atomic<int> m_reads = 0;
    mutable std::atomic<bool> m_mainThreadRead = false;
};

} // namespace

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
        QTRY_VERIFY(!model.isRefreshing());
        QCOMPARE(micSpy.count() + axSpy.count(), 0);
        trust.trusted = true;
        model.refresh();
        QVERIFY(!model.accessibilityGranted());
        QTRY_COMPARE(axSpy.count(), 1);
        QCOMPARE(micSpy.count(), 0);
        model.setAccessibilityGranted(true);
        QCOMPARE(axSpy.count(), 1);
    }

    void refreshReadsOffTheMainThreadAndRunsAgainWhenAskedMeanwhile() {
        ThreadRecordingMicrophone microphone;
        InMemoryAccessibilityTrust trust;
        AppConfigurationModel model{MicrophonePermissionService(microphone),
                                    AccessibilityPermissionService(trust)};
        QCOMPARE(microphone.reads(), 1);
        model.refresh();
        model.refresh();
        model.refresh();
        QTRY_VERIFY(!model.isRefreshing());
        // One read in flight and one more for the requests made meanwhile.
        QCOMPARE(microphone.reads(), 3);
        QVERIFY(!microphone.readOnMainThreadAfterCreation());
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
