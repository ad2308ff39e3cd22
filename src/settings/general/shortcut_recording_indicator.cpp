#include "settings/general/shortcut_recording_indicator.h"

#include "widgets/semantic_colors.h"

#include <QEasingCurve>
#include <QPainter>

namespace tavrel {

namespace {

// One way takes 0.9 s; the animation runs there and back.
constexpr int halfPeriodMs = 900;

} // namespace

ShortcutRecordingIndicator::ShortcutRecordingIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(2.0);
    m_animation.setDuration(2 * halfPeriodMs);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ShortcutRecordingIndicator::showEvent(QShowEvent* event) {
    m_animation.start();
    QWidget::showEvent(event);
}

void ShortcutRecordingIndicator::hideEvent(QHideEvent* event) {
    m_animation.stop();
    QWidget::hideEvent(event);
}

qreal ShortcutRecordingIndicator::pulse() const {
    if (m_animation.state() != QAbstractAnimation::Running)
        return 0;
    const qreal t = m_animation.currentValue().toReal();
    const QEasingCurve curve(QEasingCurve::InOutQuad);
    return curve.valueForProgress(t <= 1 ? t : 2 - t);
}

void ShortcutRecordingIndicator::paintEvent(QPaintEvent*) {
    const qreal p = pulse();
    const qreal scale = 0.65 + 0.35 * p;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(SemanticColors::red(), 0.55 + 0.45 * p));
    const qreal radius = side / 2.0 * scale;
    painter.drawEllipse(QRectF(rect()).center(), radius, radius);
}

} // namespace tavrel
