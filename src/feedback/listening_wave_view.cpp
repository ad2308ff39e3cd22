#include "feedback/listening_wave_view.h"

#include "feedback/bar_row.h"

#include <QPainter>
#include <algorithm>

namespace tavrel {

namespace {

constexpr double barWidth = 2;

} // namespace

ListeningWaveView ListeningWaveView::forBubble(double level) {
    return {level, {0.55, 0.8, 1.0, 1.0, 0.8, 0.55}, 3, 10};
}

QList<double> ListeningWaveView::barHeights() const {
    QList<double> heights;
    for (double weight : barWeights)
        heights << minHeight + (maxHeight - minHeight) * level * weight;
    return heights;
}

QSizeF ListeningWaveView::idealSize() const {
    const QList<double> heights = barHeights();
    const double tallest =
        heights.isEmpty() ? 0 : *std::max_element(heights.begin(), heights.end());
    return {barRowWidth(int(barWeights.size()), barWidth), tallest};
}

void ListeningWaveView::paint(QPainter& painter, const QRectF& area) const {
    const QList<double> heights = barHeights();
    const int count = int(heights.size());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < count; ++i) {
        const QRectF bar(barRowItemX(area, count, barWidth, i), area.center().y() - heights[i] / 2,
                         barWidth, heights[i]);
        painter.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
    painter.restore();
}

} // namespace tavrel
