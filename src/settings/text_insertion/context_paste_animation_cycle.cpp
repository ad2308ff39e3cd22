#include "settings/text_insertion/context_paste_animation_cycle.h"

#include <algorithm>

namespace tavrel {

namespace {

using Duration = ContextPasteAnimationCycle::Duration;

// The first multiple of period after elapsed, shifted by offset.
Duration nextBeat(Duration elapsed, Duration period, Duration offset) {
    const auto beats = (elapsed - offset) / period;
    Duration next = offset + beats * period;
    while (next <= elapsed)
        next += period;
    return next;
}

} // namespace

const std::array<ContextPasteExample, 4>& ContextPasteAnimationCycle::examples() {
    static const std::array<ContextPasteExample, 4> table = {{
        {QStringLiteral("I'll send you the report"), QStringLiteral("Tomorrow morning"),
         QStringLiteral(" tomorrow morning"),
         QStringLiteral("Continues the sentence: adds a space and lowercases.")},
        {QStringLiteral("The meeting went well."), QStringLiteral("Let's plan the next one"),
         QStringLiteral(" Let's plan the next one"),
         QStringLiteral("New sentence: adds a space and keeps the capital.")},
        {QStringLiteral("Can we talk about it "), QStringLiteral("Later today"),
         QStringLiteral("later today"),
         QStringLiteral("A space is already there: just lowercases.")},
        {QString(), QStringLiteral("Thanks for your help"), QStringLiteral("Thanks for your help"),
         QStringLiteral("Start of the field: pasted as dictated.")},
    }};
    return table;
}

ContextPasteAnimationCycle::Step ContextPasteAnimationCycle::stepAt(Duration elapsed) {
    elapsed = std::max(elapsed, Duration::zero());
    const auto pass = elapsed / exampleTime;
    const Duration within = elapsed - pass * exampleTime;
    Step step;
    step.exampleIndex = int(pass % Duration::rep(examples().size()));
    if (within >= waitingTime + dictatingTime)
        step.phase = ContextPastePhase::pasted;
    else if (within >= waitingTime)
        step.phase = ContextPastePhase::dictating;
    return step;
}

bool ContextPasteAnimationCycle::cursorVisibleAt(Duration elapsed) {
    elapsed = std::max(elapsed, Duration::zero());
    return (elapsed / blinkInterval) % 2 == 0;
}

Duration ContextPasteAnimationCycle::nextChangeAfter(Duration elapsed) {
    elapsed = std::max(elapsed, Duration::zero());
    const Duration dictating = nextBeat(elapsed, exampleTime, waitingTime);
    const Duration pasted = nextBeat(elapsed, exampleTime, waitingTime + dictatingTime);
    const Duration nextExample = nextBeat(elapsed, exampleTime, Duration::zero());
    const Duration blink = nextBeat(elapsed, blinkInterval, Duration::zero());
    return std::min({dictating, pasted, nextExample, blink});
}

} // namespace tavrel
