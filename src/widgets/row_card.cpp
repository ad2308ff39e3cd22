#include "widgets/row_card.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrel {

namespace {

constexpr qreal cornerRadius = 8;
constexpr qreal lineWidth = 1;

} // namespace

// The line is filled as a ring rather than stroked: the raster engine strokes an antialiased
// outline pixel by pixel and blends each batch of pixels on worker threads, which costs a list
// full of rows more than a keystroke in its search may take.
void paintRowCard(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border) {
    const qreal outerRadius = cornerRadius + lineWidth / 2;
    const qreal innerRadius = cornerRadius - lineWidth / 2;
    QPainterPath card;
    card.addRoundedRect(rect, outerRadius, outerRadius);
    QPainterPath ring = card;
    ring.addRoundedRect(rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth), innerRadius,
                        innerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(card, fill);
    painter.fillPath(ring, border);
    painter.restore();
}

} // namespace tavrel
