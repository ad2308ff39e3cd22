#pragma once

#include "widgets/text_styles.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace tavrel {

// The inspector's fonts and text colours, on top of the settings' text styles.

// The text style in the desktop's fixed-width face.
QFont monospacedFont(TextStyle style, const QFont& body, QFont::Weight weight = QFont::Normal);
// A size below caption, for badges.
QFont caption2Font(const QFont& body);

// Sets the widget's text colour (window text and text roles) to color.
void setTextColor(QWidget& widget, const QColor& color);

} // namespace tavrel
