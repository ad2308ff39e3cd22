#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;
class QRandomGenerator;

namespace tavrel {

// Flickering static: one faint 1.5-point square per 160 square points, placed at random.
struct StaticNoise {
    static int dotCount(const QSizeF& size);
    static void paint(QPainter& painter, const QSizeF& size, const QColor& color,
                      QRandomGenerator& random);
};

} // namespace tavrel
