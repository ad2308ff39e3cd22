#pragma once

#include <QRectF>

namespace tavrel {

// The layout shared by the bubble's rows of bars and dots: 3 points between items.
inline constexpr double barRowSpacing = 3;

inline double barRowWidth(int count, double itemWidth) {
    return count <= 0 ? 0 : count * itemWidth + (count - 1) * barRowSpacing;
}

// Left edge of item i of a row centred in area.
inline double barRowItemX(const QRectF& area, int count, double itemWidth, int i) {
    return area.center().x() - barRowWidth(count, itemWidth) / 2 + i * (itemWidth + barRowSpacing);
}

} // namespace tavrel
