#pragma once

#include <QString>
#include <array>

namespace tavrel {

// The two permissions onboarding asks for, in display order.
enum class OnboardingStep { microphone, accessibility };

constexpr std::array<OnboardingStep, 2> onboardingSteps{OnboardingStep::microphone,
                                                        OnboardingStep::accessibility};

// pending: an earlier step is still missing; active: the first missing step; complete: granted.
enum class OnboardingStepState { pending, active, complete };

QString symbolName(OnboardingStep step);
QString title(OnboardingStep step);
QString description(OnboardingStep step);
QString buttonTitle(OnboardingStep step);
QString caseName(OnboardingStep step);

// The step's state from the two permission flags.
OnboardingStepState stepState(OnboardingStep step, bool microphoneGranted,
                              bool accessibilityGranted);

} // namespace tavrel
