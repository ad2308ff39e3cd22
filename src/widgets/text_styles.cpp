#include "widgets/text_styles.h"

#include <algorithm>

namespace tavrel {

namespace {

// Sizes of each style for a body size of 13, the scale the layouts were drawn at.
qreal nominalSize(TextStyle style) {
    switch (style) {
    case TextStyle::title:
        return 22;
    case TextStyle::title2:
        return 17;
    case TextStyle::title3:
        return 15;
    case TextStyle::headline:
    case TextStyle::body:
        return 13;
    case TextStyle::callout:
        return 12;
    case TextStyle::subheadline:
        return 11;
    case TextStyle::caption:
        return 10;
    }
    return 13;
}

} // namespace

QFont textStyleFont(TextStyle style, const QFont& body) {
    return textStyleFont(style, body,
                         style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont textStyleFont(TextStyle style, const QFont& body, QFont::Weight weight) {
    QFont font = body;
    const qreal bodySize = body.pointSizeF() > 0 ? body.pointSizeF() : 10;
    // Small styles stay readable on desktops whose body font is already small.
    const qreal size = std::max(bodySize * nominalSize(style) / 13.0, bodySize - 2);
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

} // namespace tavrel
