#include "feedback/bubble_font.h"

#include <QFontDatabase>

namespace tavrel {

QFont statusTextFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace tavrel
