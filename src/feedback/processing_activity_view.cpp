#include "feedback/processing_activity_view.h"

#include "feedback/bar_row.h"
#include "feedback/preparing_wave_view.h"

#include <QPainter>

namespace tavrel {

namespace {

constexpr double dotSize = 3.5;

} // namespace

double ProcessingActivityView::dotOpacity(int i, double t) const {
    return 0.3 + 0.7 * PreparingWaveView::wave(t, i, cycleDuration, dotDelay);
}

double ProcessingActivityView::dotScale(int i, double t) const {
    return 0.82 + 0.32 * PreparingWaveView::wave(t, i, cycleDuration, dotDelay);
}

QSizeF ProcessingActivityView::idealSize() const {
    return {barRowWidth(dotCount, dotSize), dotCount > 0 ? dotSize : 0};
}

void ProcessingActivityView::paint(QPainter& painter, const QRectF& area, double t) const {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double opacity = painter.opacity();
    for (int i = 0; i < dotCount; ++i) {
        const double size = dotSize * dotScale(i, t);
        const QPointF centre(barRowItemX(area, dotCount, dotSize, i) + dotSize / 2,
                             area.center().y());
        painter.setOpacity(opacity * dotOpacity(i, t));
        painter.drawEllipse(centre, size / 2, size / 2);
    }
    painter.restore();
}

} // namespace tavrel
