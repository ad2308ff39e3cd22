#pragma once

#include <QImage>
#include <QPixmap>

namespace tavrel {

// An application's icon as a side × side square of logical pixels at the device pixel ratio,
// stretched to the square whatever the image's own proportions.
QPixmap applicationIconPixmap(const QImage& icon, int side, qreal devicePixelRatio);

} // namespace tavrel
