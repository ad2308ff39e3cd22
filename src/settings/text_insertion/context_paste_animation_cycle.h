#pragma once

#include <QString>
#include <array>
#include <chrono>

namespace tavrel {

// One demonstration of smart paste: what the field holds before the cursor, what was said, what
// smart paste inserts and why.
struct ContextPasteExample {
    QString beforeCursor;
    QString dictated;
    QString inserted;
    QString explanation;
};

enum class ContextPastePhase { waiting, dictating, pasted };

// The smart-paste demo's schedule: each example waits, is dictated, then shows pasted, and the
// examples repeat; the cursor blinks on its own beat. A pure function of the time since the
// demo was shown.
class ContextPasteAnimationCycle {
public:
    using Duration = std::chrono::milliseconds;

    static constexpr Duration waitingTime{1800};
    static constexpr Duration dictatingTime{2400};
    static constexpr Duration pastedTime{4200};
    static constexpr Duration exampleTime = waitingTime + dictatingTime + pastedTime;
    static constexpr Duration blinkInterval{550};

    static const std::array<ContextPasteExample, 4>& examples();

    struct Step {
        int exampleIndex = 0;
        ContextPastePhase phase = ContextPastePhase::waiting;

        bool operator==(const Step&) const = default;
    };

    // Where the examples stand after elapsed time (negative counts as none).
    static Step stepAt(Duration elapsed);
    // The cursor starts visible and flips at every blink interval.
    static bool cursorVisibleAt(Duration elapsed);
    // The first moment after elapsed at which the step or the cursor changes.
    static Duration nextChangeAfter(Duration elapsed);
};

} // namespace tavrel
