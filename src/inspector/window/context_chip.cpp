#include "inspector/window/context_chip.h"

#include "inspector/quoted_text.h"
#include "inspector/window/inspector_look.h"
#include "widgets/semantic_colors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrel {

ContextChip::ContextChip(const QString& label, const std::optional<QString>& value, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("contextChip"));
    auto* name = new QLabel(label, this);
    name->setFont(textStyleFont(TextStyle::caption, font()));
    setTextColor(*name, SemanticColors(palette()).secondary);
    auto* shown = new QLabel(valueText(value), this);
    shown->setObjectName(QStringLiteral("value"));
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(monospacedFont(TextStyle::caption, font()));
    shown->setAccessibleDescription(label);
    setAccessibleName(label + QLatin1Char(' ') + shown->text());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(name);
    row->addWidget(shown);
}

QString ContextChip::valueText(const std::optional<QString>& value) {
    return value ? quotedText(*value) : QStringLiteral("nil");
}

} // namespace tavrel
