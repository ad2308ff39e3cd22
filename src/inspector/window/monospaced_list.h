#pragma once

#include <QLabel>
#include <QStringList>

namespace tavrel {

// Names one per line, selectable, in a fixed-width face; "none" when there are none.
class MonospacedList : public QLabel {
    Q_OBJECT

public:
    explicit MonospacedList(const QStringList& items, QWidget* parent = nullptr);
};

} // namespace tavrel
