#include "widgets/semantic_colors.h"

namespace tavrel {

SemanticColors::SemanticColors(const QPalette& palette)
    : primary(palette.color(QPalette::WindowText)), secondary(withOpacity(primary, 0.55)),
      tertiary(withOpacity(primary, 0.3)), quaternary(withOpacity(primary, 0.12)),
      quinary(withOpacity(primary, 0.06)), separator(withOpacity(primary, 0.18)),
      accent(palette.color(QPalette::Highlight)),
      accentText(palette.color(QPalette::HighlightedText)) {}

QColor SemanticColors::gray() {
    return QColor(142, 142, 147);
}

QColor SemanticColors::red() {
    return QColor(255, 59, 48);
}

QColor SemanticColors::green() {
    return QColor(52, 199, 89);
}

QColor SemanticColors::orange() {
    return QColor(255, 149, 0);
}

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace tavrel
