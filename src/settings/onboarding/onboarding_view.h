#pragma once

#include "settings/onboarding/onboarding_step.h"

#include <QWidget>
#include <map>

namespace tavrel {

class OnboardingCompletionView;
class OnboardingStepRow;
struct SettingsEnvironment;

// Shown until onboarding is complete: the two permission steps with live states, and once both
// are granted the completion sheet whose "Continue" marks onboarding complete.
class OnboardingView : public QWidget {
    Q_OBJECT

public:
    explicit OnboardingView(SettingsEnvironment& environment, QWidget* parent = nullptr);

    OnboardingStepState stepState(OnboardingStep step) const;
    OnboardingStepRow* stepRow(OnboardingStep step) const { return m_rows.at(step); }
    bool showsCompletion() const { return m_showCompletion; }
    // The sheet, once it was first presented.
    OnboardingCompletionView* completionSheet() const { return m_sheet; }

    void performStepAction(OnboardingStep step);
    void updateCompletionSheet();
    void completeOnboarding();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateSteps();
    void presentSheet(bool present);
    void showCompletionTexts();

    SettingsEnvironment& m_environment;
    std::map<OnboardingStep, OnboardingStepRow*> m_rows;
    OnboardingCompletionView* m_sheet = nullptr;
    bool m_showCompletion = false;
    bool m_bothGranted = false;
};

} // namespace tavrel
