#include "widgets/row_delete_menu_button.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QIcon>

namespace tavrel {

RowDeleteMenuButton::RowDeleteMenuButton(const QString& title, QObject* parent)
    : QAction(QIcon(Symbols::pixmap(QStringLiteral("xmark.circle"), SemanticColors::red(), 32)),
              title, parent) {
    setObjectName(QStringLiteral("rowDeleteMenuButton"));
}

} // namespace tavrel
