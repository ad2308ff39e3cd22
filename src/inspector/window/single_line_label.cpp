#include "inspector/window/single_line_label.h"

namespace tavrel {

SingleLineLabel::SingleLineLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void SingleLineLabel::setFullText(const QString& text) {
    m_fullText = text;
    setAccessibleName(text);
    setToolTip(text);
    updateGeometry();
    elide();
}

QSize SingleLineLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize SingleLineLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right() + 2,
            QLabel::sizeHint().height()};
}

void SingleLineLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void SingleLineLabel::elide() {
    // One line: a line feed in the text would otherwise start a second one.
    QString line = m_fullText;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    setText(fontMetrics().elidedText(line, m_mode, contentsRect().width()));
}

} // namespace tavrel
