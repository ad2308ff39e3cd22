#pragma once

#include "core/clock.h"
#include "feedback/animated_value.h"

#include <QGraphicsEffect>
#include <QRandomGenerator>
#include <QTimer>

namespace tavrel {

class MotionPreference;

// Makes a widget look unsettled while active: dimmed, slightly blurred, jittering sideways under
// flickering static. With reduced motion asked for, it only dims. Clicks still reach the widget.
class InstabilityEffect final : public QGraphicsEffect {
    Q_OBJECT

public:
    InstabilityEffect(Clock& clock, const MotionPreference& motion, QObject* parent = nullptr);

    bool isActive() const { return m_isActive; }
    void setActive(bool active);

    bool reduceMotion() const { return m_reduceMotion; }
    // Active and motion allowed: the jitter, the blur and the static run.
    bool moves() const { return m_isActive && !m_reduceMotion; }

    double contentOpacity() const { return m_opacity.value(m_clock.now()); }
    double blurRadius() const { return moves() ? 0.7 : 0; }
    double horizontalOffset() const { return m_offset; }
    bool isJittering() const { return m_jitterTimer.isActive(); }
    bool isFlickering() const { return m_noiseTimer.isActive(); }

    // What the jitter (about 14 times a second) and the static (20 times) timers do.
    void stepJitter();
    void stepNoise();

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    void refreshTimers();

    Clock& m_clock;
    const MotionPreference& m_motion;
    bool m_isActive = false;
    bool m_reduceMotion = false;
    AnimatedValue m_opacity{1};
    double m_offset = 0;
    quint32 m_noiseSeed = 0;
    QRandomGenerator m_random;
    QTimer m_jitterTimer;
    QTimer m_noiseTimer;
    QTimer m_fadeTimer;
};

} // namespace tavrel
