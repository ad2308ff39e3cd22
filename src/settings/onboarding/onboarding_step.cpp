#include "settings/onboarding/onboarding_step.h"

namespace tavrel {

namespace {

bool isGranted(OnboardingStep step, bool microphoneGranted, bool accessibilityGranted) {
    return step == OnboardingStep::microphone ? microphoneGranted : accessibilityGranted;
}

} // namespace

QString symbolName(OnboardingStep step) {
    return step == OnboardingStep::microphone ? QStringLiteral("microphone")
                                              : QStringLiteral("accessibility");
}

QString title(OnboardingStep step) {
    return step == OnboardingStep::microphone ? QStringLiteral("Allow microphone access")
                                              : QStringLiteral("Allow accessibility access");
}

QString description(OnboardingStep step) {
    return step == OnboardingStep::microphone
               ? QStringLiteral("Required so Tavrel can hear what you say.")
               : QStringLiteral("Required so Tavrel can paste transcriptions into other apps.");
}

QString buttonTitle(OnboardingStep step) {
    return step == OnboardingStep::microphone ? QStringLiteral("Grant microphone")
                                              : QStringLiteral("Grant accessibility");
}

QString caseName(OnboardingStep step) {
    return step == OnboardingStep::microphone ? QStringLiteral("microphone")
                                              : QStringLiteral("accessibility");
}

OnboardingStepState stepState(OnboardingStep step, bool microphoneGranted,
                              bool accessibilityGranted) {
    if (isGranted(step, microphoneGranted, accessibilityGranted))
        return OnboardingStepState::complete;
    for (OnboardingStep earlier : onboardingSteps) {
        if (earlier == step)
            break;
        if (!isGranted(earlier, microphoneGranted, accessibilityGranted))
            return OnboardingStepState::pending;
    }
    return OnboardingStepState::active;
}

} // namespace tavrel
