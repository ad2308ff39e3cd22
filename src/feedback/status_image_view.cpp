#include "feedback/status_image_view.h"

#include "feedback/indicator_bubble_content.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrel {

namespace {

// Stroke weight of the symbols, matching semibold text at 12 points.
constexpr double strokeWidth = 1.8;

QPen symbolPen(const QColor& color) {
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawXmark(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.setPen(symbolPen(color));
    const QRectF inner = box.adjusted(1, 1, -1, -1);
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
}

void drawClipboard(QPainter& painter, const QRectF& box, const QColor& color) {
    // A filled board with a darker clip across its top edge.
    const QRectF board = box.adjusted(0, 1.5, 0, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(board, 2, 2);
    const QRectF clip(box.center().x() - 2.5, box.top(), 5, 3.2);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(clip.adjusted(-0.8, -0.8, 0.8, 0.8), 1.5, 1.5);
    painter.setBrush(color);
    painter.drawRoundedRect(clip, 1, 1);
}

void drawMicSlash(QPainter& painter, const QRectF& box, const QColor& color) {
    const double cx = box.center().x();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(cx - 2.5, box.top(), 5, 8), 2.5, 2.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(symbolPen(color));
    painter.drawArc(QRectF(cx - 4.2, box.top() + 2.2, 8.4, 7.6), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(cx, box.top() + 9.8), QPointF(cx, box.bottom() - 0.8));
    // The slash, cut out of the microphone by a black halo.
    const QPointF from(box.left() + 0.8, box.top() + 0.8);
    const QPointF to(box.right() - 0.8, box.bottom() - 0.8);
    QPen halo(Qt::black, strokeWidth + 1.2);
    halo.setCapStyle(Qt::RoundCap);
    painter.setPen(halo);
    painter.drawLine(from, to);
    painter.setPen(symbolPen(color));
    painter.drawLine(from, to);
}

} // namespace

std::optional<StatusSymbol> statusSymbol(const QString& message) {
    const QString key = statusKey(message);
    if (key == QLatin1String("cancel"))
        return StatusSymbol::xmark;
    if (key == QLatin1String("pasted"))
        return StatusSymbol::clipboardFill;
    if (key == QLatin1String("nospeech"))
        return StatusSymbol::micSlash;
    return std::nullopt;
}

QColor StatusImageView::color() const {
    if (statusKey(message) == QLatin1String("cancel"))
        return QColor::fromRgbF(1.0f, 0.72f, 0.72f, 1.0f);
    return Qt::white;
}

double StatusImageView::verticalOffset() const {
    return statusKey(message) == QLatin1String("pasted") ? 1 : 0;
}

QSizeF StatusImageView::idealSize() const {
    switch (statusImage) {
    case StatusSymbol::xmark:
        return {9.5, 9.5};
    case StatusSymbol::clipboardFill:
        return {9.5, 12.5};
    case StatusSymbol::micSlash:
        return {11.5, 12.5};
    }
    return {};
}

void StatusImageView::paint(QPainter& painter, const QRectF& area) const {
    const QSizeF size = idealSize();
    QRectF box(QPointF(0, 0), size);
    box.moveCenter(area.center() - QPointF(0, verticalOffset()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (statusImage) {
    case StatusSymbol::xmark:
        drawXmark(painter, box, color());
        break;
    case StatusSymbol::clipboardFill:
        drawClipboard(painter, box, color());
        break;
    case StatusSymbol::micSlash:
        drawMicSlash(painter, box, color());
        break;
    }
    painter.restore();
}

} // namespace tavrel
