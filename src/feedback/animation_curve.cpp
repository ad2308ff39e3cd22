#include "feedback/animation_curve.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrel {

namespace {

// The spring counts as settled once its envelope is below a thousandth of the distance.
constexpr double settledFraction = 0.001;

} // namespace

AnimationCurve AnimationCurve::cubicBezier(double x1, double y1, double x2, double y2,
                                           double seconds) {
    AnimationCurve curve;
    curve.m_duration = seconds;
    curve.m_easing = QEasingCurve(QEasingCurve::BezierSpline);
    curve.m_easing.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

AnimationCurve AnimationCurve::easeOut(double seconds) {
    return cubicBezier(0, 0, 0.58, 1, seconds);
}

AnimationCurve AnimationCurve::easeInOut(double seconds) {
    return cubicBezier(0.42, 0, 0.58, 1, seconds);
}

AnimationCurve AnimationCurve::spring(double response, double dampingFraction) {
    AnimationCurve curve;
    curve.m_isSpring = true;
    curve.m_omega = 2 * std::numbers::pi / std::max(response, 0.001);
    curve.m_damping = std::clamp(dampingFraction, 0.01, 1.0);
    curve.m_duration = -std::log(settledFraction) / (curve.m_damping * curve.m_omega);
    return curve;
}

AnimationCurve AnimationCurve::standard() {
    return easeInOut(0.35);
}

double AnimationCurve::progress(double elapsed) const {
    if (elapsed >= m_duration)
        return 1;
    if (elapsed <= 0)
        return 0;
    if (!m_isSpring)
        return m_easing.valueForProgress(elapsed / m_duration);
    const double decay = std::exp(-m_damping * m_omega * elapsed);
    if (m_damping >= 1)
        return 1 - decay * (1 + m_omega * elapsed);
    const double damped = m_omega * std::sqrt(1 - m_damping * m_damping);
    return 1 - decay * (std::cos(damped * elapsed) +
                        m_damping * m_omega / damped * std::sin(damped * elapsed));
}

} // namespace tavrel
