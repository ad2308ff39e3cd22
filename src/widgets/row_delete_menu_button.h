#pragma once

#include <QAction>

namespace tavrel {

// A list row's destructive context-menu entry: the title with the red "xmark.circle" symbol.
class RowDeleteMenuButton : public QAction {
    Q_OBJECT

public:
    explicit RowDeleteMenuButton(const QString& title, QObject* parent = nullptr);
};

} // namespace tavrel
