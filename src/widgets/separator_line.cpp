#include "widgets/separator_line.h"

#include "widgets/semantic_colors.h"

#include <QPainter>

namespace tavrel {

SeparatorLine::SeparatorLine(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SeparatorLine::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), SemanticColors(palette()).separator);
}

} // namespace tavrel
