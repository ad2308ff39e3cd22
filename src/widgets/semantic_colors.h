#pragma once

#include <QColor>
#include <QPalette>

namespace tavrel {

// The interface's named colours, derived from the current palette so light and dark both work.
// The system colours (red, green, orange, gray) are the same in both.
struct SemanticColors {
    explicit SemanticColors(const QPalette& palette);

    QColor primary;
    QColor secondary;
    QColor tertiary;
    // Fills for cards and fields: the label colour, faint.
    QColor quaternary;
    QColor quinary;
    QColor separator;
    QColor accent;
    QColor accentText;

    static QColor gray();
    static QColor red();
    static QColor green();
    static QColor orange();
};

// color with its alpha multiplied by opacity.
QColor withOpacity(QColor color, qreal opacity);

} // namespace tavrel
