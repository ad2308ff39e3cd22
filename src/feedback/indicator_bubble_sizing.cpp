#include "feedback/indicator_bubble_sizing.h"

#include "feedback/bubble_font.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrel {

namespace {

constexpr double textWrapWidth = 220;

} // namespace

QSizeF statusBubbleSize(const QString& message) {
    const QFontMetricsF metrics(statusTextFont());
    const QRectF bounds = metrics.boundingRect(
        QRectF(0, 0, textWrapWidth, std::numeric_limits<double>::max()), Qt::TextWordWrap, message);
    const double width = std::clamp(std::ceil(bounds.width()) + 56, 176.0, 300.0);
    const double height = std::clamp(std::ceil(bounds.height()) + 30, 58.0, 112.0);
    return {width, height};
}

QSizeF bubbleSize(const IndicatorBubbleContent& content) {
    if (content.kind() != IndicatorBubbleContent::Kind::status)
        return compactBubbleSize;
    if (isFixedStatusKey(statusKey(content.message())))
        return compactBubbleSize;
    return statusBubbleSize(content.message());
}

QRectF bubbleFrame(const IndicatorBubbleContent& content, std::optional<QRectF> visibleFrame) {
    const QSizeF size = bubbleSize(content);
    if (!visibleFrame)
        return {QPointF(0, 0), size};
    const double x = visibleFrame->center().x() - size.width() / 2;
    const double y = visibleFrame->top() + 20;
    return {QPointF(x, y), size};
}

} // namespace tavrel
