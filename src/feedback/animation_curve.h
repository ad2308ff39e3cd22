#pragma once

#include <QEasingCurve>

namespace tavrel {

// How an animated value moves from its start to its end over time.
class AnimationCurve {
public:
    // Timing function through (0,0), the two control points and (1,1).
    static AnimationCurve cubicBezier(double x1, double y1, double x2, double y2, double seconds);
    static AnimationCurve easeOut(double seconds);
    static AnimationCurve easeInOut(double seconds);
    // A critically or under-damped spring; settles in about four of its time constants.
    static AnimationCurve spring(double response, double dampingFraction);
    // The animation used when none is named.
    static AnimationCurve standard();

    double duration() const { return m_duration; }
    // Fraction of the way from start to end after elapsed seconds; 1 from duration on.
    double progress(double elapsed) const;

private:
    AnimationCurve() = default;

    double m_duration = 0;
    QEasingCurve m_easing;
    bool m_isSpring = false;
    double m_omega = 0;
    double m_damping = 1;
};

} // namespace tavrel
