#include "settings/onboarding/onboarding_completion_view.h"
#include "settings/onboarding/onboarding_step_row.h"
#include "settings/onboarding/onboarding_view.h"
#include "settings_fixture.h"
#include "support/log_capture.h"
#include "widgets/prominent_button.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

Q_DECLARE_METATYPE(tavrel::OnboardingStepState)

namespace {

const QString onboardingKey = QStringLiteral("ui.hasCompletedOnboarding");

bool sheetShown(const OnboardingView& view) {
    return view.completionSheet() && view.completionSheet()->isVisible();
}

} // namespace

class TestOnboarding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stepStates_data() {
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<bool>("accessibility");
        QTest::addColumn<OnboardingStepState>("microphoneState");
        QTest::addColumn<OnboardingStepState>("accessibilityState");
        using S = OnboardingStepState;
        QTest::newRow("neither") << false << false << S::active << S::pending;
        QTest::newRow("microphone only") << true << false << S::complete << S::active;
        QTest::newRow("accessibility only") << false << true << S::active << S::complete;
        QTest::newRow("both") << true << true << S::complete << S::complete;
    }

    void stepStates() {
        QFETCH(bool, microphone);
        QFETCH(bool, accessibility);
        QFETCH(OnboardingStepState, microphoneState);
        QFETCH(OnboardingStepState, accessibilityState);
        SettingsFixture f(microphone, accessibility);
        OnboardingView view(f.environment);
        for (auto [step, expected] :
             {std::pair(OnboardingStep::microphone, microphoneState),
              std::pair(OnboardingStep::accessibility, accessibilityState)}) {
            QCOMPARE(view.stepState(step), expected);
            QCOMPARE(view.stepRow(step)->state(), expected);
            // Only the active step offers its button.
            QCOMPARE(view.stepRow(step)->showsButton(), expected == OnboardingStepState::active);
        }
    }

    void stepsFollowTheFlags() {
        SettingsFixture f;
        OnboardingView view(f.environment);
        f.grant(true, false);
        QCOMPARE(view.stepRow(OnboardingStep::microphone)->state(), OnboardingStepState::complete);
        QCOMPARE(view.stepRow(OnboardingStep::accessibility)->state(), OnboardingStepState::active);
    }

    void sheetAppearsWhenBothAreGrantedAndClosesWhenOneDrops() {
        SettingsFixture f(true, false);
        OnboardingView view(f.environment);
        view.show();
        QVERIFY(!sheetShown(view));
        f.grant(true, true);
        QVERIFY(sheetShown(view));
        QCOMPARE(view.completionSheet()->windowModality(), Qt::WindowModal);
        f.grant(false, true);
        QVERIFY(!sheetShown(view));
        QCOMPARE(view.stepRow(OnboardingStep::microphone)->state(), OnboardingStepState::active);
    }

    void sheetIsPresentedAtOnceWhenBothAreAlreadyGranted() {
        SettingsFixture f(true, true);
        OnboardingView view(f.environment);
        QVERIFY(!sheetShown(view));
        view.show();
        QVERIFY(sheetShown(view));
    }

    void sheetReturnsWithTheWindow() {
        SettingsFixture f(true, true);
        OnboardingView view(f.environment);
        view.show();
        QVERIFY(sheetShown(view));
        view.hide();
        QVERIFY(!sheetShown(view));
        view.show();
        QVERIFY(sheetShown(view));
    }

    void escapeIsIgnoredAndReturnContinues() {
        SettingsFixture f(true, true);
        OnboardingView view(f.environment);
        view.show();
        OnboardingCompletionView* sheet = view.completionSheet();
        QVERIFY(sheet);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->close());
        QVERIFY(sheet->isVisible());
        QVERIFY(!f.defaults->contains(onboardingKey));

        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(f.defaults->boolValue(onboardingKey, false), true);
    }

    void completionTexts_data() {
        QTest::addColumn<bool>("shortcutOn");
        QTest::addColumn<bool>("toggleRefused");
        QTest::addColumn<QStringList>("texts");
        const QString first = QStringLiteral(
            "Tavrel is moving to the system tray. No task bar entry, no window in your way.");
        const QString second = QStringLiteral(
            "To open this again, click the Tavrel icon in the system tray \u2192 **Settings**.");
        const QString tryIt =
            QStringLiteral("**Try it out:** in any app, press **Alt+Space**, speak, "
                           "then press **Alt+Space** again to transcribe.");
        QTest::newRow("default shortcut") << true << false << QStringList{first, second, tryIt};
        QTest::newRow("shortcut off") << false << false << QStringList{first, second};
        QTest::newRow("shortcut held by another program")
            << true << true
            << QStringList{first, second, tryIt,
                           QStringLiteral("The Toggle Recording shortcut Alt+Space could not be "
                                          "registered. Choose another shortcut. Shortcuts are set "
                                          "in Settings \u2192 **General**.")};
    }

    void completionTexts() {
        QFETCH(bool, shortcutOn);
        QFETCH(bool, toggleRefused);
        QFETCH(QStringList, texts);
        SettingsFixture f(true, true);
        if (!shortcutOn)
            f.shortcuts.toggleRecording().disable();
        if (toggleRefused)
            f.shortcuts.registrationState().report(f.shortcuts.toggleRecording(),
                                                   Shortcut::defaultToggleRecording());
        QCOMPARE(tavrel::completionTexts(f.shortcuts.toggleRecording().shortcut(),
                                         f.shortcuts.registrationState().problemText()),
                 texts);
        OnboardingView view(f.environment);
        view.show();
        // A screen reader reads each text without its markup.
        QStringList read;
        for (const QString& text : texts)
            read << QString(text).remove(QStringLiteral("**"));
        QCOMPARE(view.completionSheet()->texts(), read);
    }

    // The monitors publish a refusal after the sheet came up: the sheet says so at once.
    void sheetFollowsShortcutRegistration() {
        SettingsFixture f(true, true);
        OnboardingView view(f.environment);
        view.show();
        QCOMPARE(view.completionSheet()->texts().size(), 3);
        f.shortcuts.registrationState().report(f.shortcuts.holdToSpeak(),
                                               Shortcuts::defaultHoldToSpeak());
        QCOMPARE(view.completionSheet()->texts().size(), 4);
        QVERIFY(view.completionSheet()->texts().last().startsWith(
            QStringLiteral("The Hold to Speak shortcut Ctrl+Alt could not be registered.")));
        f.shortcuts.registrationState().report(f.shortcuts.holdToSpeak(), std::nullopt);
        QCOMPARE(view.completionSheet()->texts().size(), 3);
    }

    void boldMarkup() {
        QCOMPARE(boldMarkupToHtml(QStringLiteral("press **Alt+<x>** now")),
                 QStringLiteral("press <b>Alt+&lt;x&gt;</b> now"));
        QCOMPARE(boldMarkupToHtml(QStringLiteral("a ** b")), QStringLiteral("a ** b"));
    }

    void grantActions_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("settingsOpened");
        QTest::addColumn<bool>("granted");
        QTest::newRow("denied opens the settings")
            << int(MicrophoneAuthorizationStatus::denied) << 0 << 1 << false;
        QTest::newRow("restricted opens the settings")
            << int(MicrophoneAuthorizationStatus::restricted) << 0 << 1 << false;
        QTest::newRow("not determined asks")
            << int(MicrophoneAuthorizationStatus::notDetermined) << 1 << 0 << true;
    }

    void grantActions() {
        QFETCH(int, status);
        QFETCH(int, requests);
        QFETCH(int, settingsOpened);
        QFETCH(bool, granted);
        SettingsFixture f;
        f.microphone.currentStatus = MicrophoneAuthorizationStatus(status);
        f.microphone.grantOnRequest = true;
        OnboardingView view(f.environment);
        LogCapture capture;
        view.stepRow(OnboardingStep::microphone)->button()->click();
        QTRY_COMPARE(f.microphone.requestCount + f.microphone.openSettingsCount,
                     requests + settingsOpened);
        QCOMPARE(f.microphone.openSettingsCount, settingsOpened);
        QTRY_COMPARE(f.model->microphoneGranted(), granted);
        if (requests) {
            QTRY_COMPARE(capture.entries(QStringLiteral("OnboardingView")).size(), 1);
            QCOMPARE(capture.entries(QStringLiteral("OnboardingView")).first().message,
                     QStringLiteral("microphone requestAccess granted=true"));
        }
        QTRY_VERIFY(!f.model->isRefreshing());
    }

    void grantAccessibilityPromptsThenRefreshes() {
        SettingsFixture f(true, false);
        f.trust.grantOnRequest = true;
        OnboardingView view(f.environment);
        view.stepRow(OnboardingStep::accessibility)->button()->click();
        QTRY_VERIFY(f.model->accessibilityGranted());
        QCOMPARE(f.trust.requestCount, 1);
        QCOMPARE(view.stepRow(OnboardingStep::accessibility)->state(),
                 OnboardingStepState::complete);
    }
};

QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
