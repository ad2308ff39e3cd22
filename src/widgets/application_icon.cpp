#include "widgets/application_icon.h"

namespace tavrel {

QPixmap applicationIconPixmap(const QImage& icon, int side, qreal devicePixelRatio) {
    QPixmap pixmap = QPixmap::fromImage(icon.scaled(
        QSize(side, side) * devicePixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace tavrel
