#include "feedback/static_noise.h"

#include <QPainter>
#include <QRandomGenerator>

namespace tavrel {

namespace {

constexpr double dotSize = 1.5;
constexpr double areaPerDot = 160;

} // namespace

int StaticNoise::dotCount(const QSizeF& size) {
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    return int(size.width() * size.height() / areaPerDot);
}

void StaticNoise::paint(QPainter& painter, const QSizeF& size, const QColor& color,
                        QRandomGenerator& random) {
    const int count = dotCount(size);
    painter.save();
    painter.setPen(Qt::NoPen);
    const double opacity = painter.opacity();
    for (int i = 0; i < count; ++i) {
        const double x = random.generateDouble() * size.width();
        const double y = random.generateDouble() * size.height();
        painter.setOpacity(opacity * (0.08 + random.generateDouble() * 0.22));
        painter.fillRect(QRectF(x, y, dotSize, dotSize), color);
    }
    painter.restore();
}

} // namespace tavrel
