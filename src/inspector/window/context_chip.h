#pragma once

#include <QWidget>
#include <optional>

namespace tavrel {

// One value of the cursor text context: its label, then the value quoted, or nil.
class ContextChip : public QWidget {
    Q_OBJECT

public:
    ContextChip(const QString& label, const std::optional<QString>& value,
                QWidget* parent = nullptr);

    static QString valueText(const std::optional<QString>& value);
};

} // namespace tavrel
