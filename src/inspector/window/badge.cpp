#include "inspector/window/badge.h"

#include "inspector/window/inspector_look.h"

namespace tavrel {

Badge::Badge(const QString& text, const QColor& color, QWidget* parent)
    : CapsuleBadge(text, {.color = color, .fillOpacity = 1}, parent) {
    setObjectName(QStringLiteral("badge"));
    setAccessibleName(text);
    setFont(caption2Font(font()));
    setTextColor(*this, Qt::white);
    setAlignment(Qt::AlignCenter);
    setPadding(5, 1);
}

void Badge::setPadding(int horizontal, int vertical) {
    setContentsMargins(horizontal, vertical, horizontal, vertical);
}

} // namespace tavrel
