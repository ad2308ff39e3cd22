#include "widgets/prominent_button.h"

#include "widgets/semantic_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrel {

namespace {

QMargins padding(ProminentButton::ControlSize size) {
    return size == ProminentButton::ControlSize::large ? QMargins(20, 7, 20, 7)
                                                       : QMargins(12, 4, 12, 4);
}

} // namespace

ProminentButton::ProminentButton(const QString& text, ControlSize size, QWidget* parent)
    : QPushButton(text, parent), m_size(size) {
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (size == ControlSize::large) {
        QFont larger = font();
        larger.setPointSizeF(larger.pointSizeF() + 1);
        setFont(larger);
    }
}

QSize ProminentButton::sizeHint() const {
    const QMargins margins = padding(m_size);
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + margins.left() + margins.right(),
                 metrics.height() + margins.top() + margins.bottom());
}

void ProminentButton::paintEvent(QPaintEvent*) {
    const SemanticColors colors(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colors.accent;
    if (!isEnabled())
        fill = withOpacity(colors.primary, 0.15);
    else if (isDown())
        fill = fill.darker(120);
    QPainterPath shape;
    const QRectF area = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    shape.addRoundedRect(area, 6, 6);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(colors.accent, 0.5), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    }
    painter.setPen(isEnabled() ? colors.accentText : colors.secondary);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tavrel
