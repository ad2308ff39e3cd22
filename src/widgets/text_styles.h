#pragma once

#include <QFont>

namespace tavrel {

// The text styles the settings use, sized relative to the desktop's body font.
enum class TextStyle { title, title2, title3, headline, body, callout, subheadline, caption };

QFont textStyleFont(TextStyle style, const QFont& body);
QFont textStyleFont(TextStyle style, const QFont& body, QFont::Weight weight);

} // namespace tavrel
