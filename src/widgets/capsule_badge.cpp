#include "widgets/capsule_badge.h"

#include "widgets/semantic_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrel {

CapsuleBadge::CapsuleBadge(const QString& text, const Look& look, QWidget* parent)
    : QLabel(text, parent), m_look(look) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleBadge::setLook(const Look& look) {
    m_look = look;
    update();
}

void CapsuleBadge::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(shape, withOpacity(m_look.color, m_look.fillOpacity));
    if (m_look.strokeOpacity) {
        painter.setPen(QPen(withOpacity(m_look.color, *m_look.strokeOpacity), 1));
        painter.drawPath(shape);
    }
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace tavrel
