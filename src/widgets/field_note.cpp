#include "widgets/field_note.h"

#include "widgets/semantic_colors.h"
#include "widgets/text_styles.h"

namespace tavrel {

FieldNote::FieldNote(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(QStringLiteral("fieldNote"));
    setAccessibleName(text);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(textStyleFont(TextStyle::caption, font()));
    QPalette red = palette();
    red.setColor(QPalette::WindowText, SemanticColors::red());
    setPalette(red);
    hide();
}

} // namespace tavrel
