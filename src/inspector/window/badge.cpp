#include "inspector/window/badge.h"

#include "inspector/window/inspector_look.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrel {

Badge::Badge(const QString& text, const QColor& color, QWidget* parent)
    : QLabel(text, parent), m_color(color) {
    setObjectName(QStringLiteral("badge"));
    setAccessibleName(text);
    setFont(caption2Font(font()));
    setTextColor(*this, Qt::white);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPadding(5, 1);
}

void Badge::setPadding(int horizontal, int vertical) {
    setContentsMargins(horizontal, vertical, horizontal, vertical);
}

void Badge::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = shape.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(shape, radius, radius);
    painter.fillPath(capsule, m_color);
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace tavrel
