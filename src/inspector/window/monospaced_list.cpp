#include "inspector/window/monospaced_list.h"

#include "inspector/window/inspector_look.h"

namespace tavrel {

MonospacedList::MonospacedList(const QStringList& items, QWidget* parent)
    : QLabel(items.isEmpty() ? QStringLiteral("none") : items.join(QLatin1Char('\n')), parent) {
    setObjectName(QStringLiteral("monospacedList"));
    setTextFormat(Qt::PlainText);
    setFont(monospacedFont(TextStyle::caption, font()));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setContentsMargins(0, 4, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace tavrel
