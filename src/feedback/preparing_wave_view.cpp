#include "feedback/preparing_wave_view.h"

#include "feedback/bar_row.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace tavrel {

namespace {

constexpr double barWidth = 2;
constexpr double barHeight = 3;

} // namespace

double PreparingWaveView::wave(double t, int i, double cycleDuration, double delay) {
    if (cycleDuration <= 0)
        return 0;
    const double p = std::fmod(t - i * delay, cycleDuration);
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * p / cycleDuration);
}

double PreparingWaveView::barOpacity(int i, double t) const {
    return 0.25 + 0.45 * wave(t, i, cycleDuration, barDelay);
}

QSizeF PreparingWaveView::idealSize() const {
    return {barRowWidth(barCount, barWidth), barCount > 0 ? barHeight : 0};
}

void PreparingWaveView::paint(QPainter& painter, const QRectF& area, double t) const {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double opacity = painter.opacity();
    for (int i = 0; i < barCount; ++i) {
        painter.setOpacity(opacity * barOpacity(i, t));
        const QRectF bar(barRowItemX(area, barCount, barWidth, i),
                         area.center().y() - barHeight / 2, barWidth, barHeight);
        painter.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
    painter.restore();
}

} // namespace tavrel
