#include "inspector/window/element_line.h"

#include "inspector/window/inspector_look.h"

namespace tavrel {

ElementLine::ElementLine(const CursorContextSnapshot::ElementSummary& summary, QWidget* parent)
    : SingleLineLabel(Qt::ElideRight, parent) {
    setObjectName(QStringLiteral("elementLine"));
    setFont(monospacedFont(TextStyle::caption, font()));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFullText(text(summary));
}

QString ElementLine::text(const CursorContextSnapshot::ElementSummary& summary) {
    QStringList parts;
    if (summary.identifier)
        parts << QStringLiteral("#") + *summary.identifier;
    if (!summary.domClassList.isEmpty())
        parts << QStringLiteral(".") + summary.domClassList.join(QLatin1Char('.'));
    if (summary.description && !summary.description->isEmpty())
        parts << QStringLiteral("\"") + *summary.description + QStringLiteral("\"");
    return summary.roleLabel() + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
}

} // namespace tavrel
