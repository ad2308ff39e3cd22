#include "inspector/window/inspector_look.h"

#include <QFontDatabase>
#include <QWidget>

namespace tavrel {

QFont monospacedFont(TextStyle style, const QFont& body, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(textStyleFont(style, body).pointSizeF());
    font.setWeight(weight);
    return font;
}

QFont caption2Font(const QFont& body) {
    QFont font = textStyleFont(TextStyle::caption, body, QFont::Bold);
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

} // namespace tavrel
