#pragma once

#include "core/clock.h"
#include "feedback/animation_curve.h"

#include <optional>

namespace tavrel {

// A number that is either still or on its way to a target, read at a moment of the clock.
class AnimatedValue {
public:
    explicit AnimatedValue(double value) : m_from(value), m_to(value) {}

    // Jumps to value, dropping any running animation.
    void set(double value);
    // Moves from wherever the value stands at now to target along curve.
    void animate(double target, const AnimationCurve& curve, Clock::Instant now);

    double value(Clock::Instant now) const;
    double target() const { return m_to; }
    bool isAnimating(Clock::Instant now) const;

private:
    struct Run {
        AnimationCurve curve;
        Clock::Instant start;
    };

    double m_from;
    double m_to;
    std::optional<Run> m_run;
};

} // namespace tavrel
