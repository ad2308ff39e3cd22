#include "widgets/row_delete_button.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QKeyEvent>
#include <QPainter>

namespace tavrel {

RowDeleteButton::RowDeleteButton(const QString& helpText, bool isVisible, QWidget* parent)
    : QAbstractButton(parent), m_isShown(!isVisible) {
    setToolTip(helpText);
    setAccessibleName(helpText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setShown(isVisible);
}

void RowDeleteButton::setShown(bool shown) {
    if (m_isShown == shown)
        return;
    m_isShown = shown;
    setEnabled(shown);
    update();
}

QSize RowDeleteButton::sizeHint() const {
    const int side = fontMetrics().height() + 2;
    return QSize(side, side);
}

void RowDeleteButton::paintEvent(QPaintEvent*) {
    if (!m_isShown)
        return;
    QPainter painter(this);
    const int side = std::min(width(), height()) - 2;
    const QColor red = isDown() ? SemanticColors::red().darker(130) : SemanticColors::red();
    const QPixmap symbol =
        Symbols::pixmap(QStringLiteral("xmark.circle"), red, side, devicePixelRatioF());
    painter.drawPixmap((width() - side) / 2, (height() - side) / 2, symbol);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(SemanticColors(palette()).accent, 1.5));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void RowDeleteButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_isShown)
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tavrel
