#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tavrel {

// The card behind a list row: a rounded rectangle (corner radius 8) filled with fill, with a
// 1 pt line of border along the inside of its edge.
void paintRowCard(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border);

} // namespace tavrel
