#include "feedback/animated_value.h"

#include <chrono>

namespace tavrel {

namespace {

double secondsBetween(Clock::Instant from, Clock::Instant to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

void AnimatedValue::set(double value) {
    m_from = value;
    m_to = value;
    m_run.reset();
}

void AnimatedValue::animate(double target, const AnimationCurve& curve, Clock::Instant now) {
    m_from = value(now);
    m_to = target;
    m_run = Run{curve, now};
}

double AnimatedValue::value(Clock::Instant now) const {
    if (!m_run)
        return m_to;
    const double p = m_run->curve.progress(secondsBetween(m_run->start, now));
    return m_from + (m_to - m_from) * p;
}

bool AnimatedValue::isAnimating(Clock::Instant now) const {
    return m_run && secondsBetween(m_run->start, now) < m_run->curve.duration();
}

} // namespace tavrel
