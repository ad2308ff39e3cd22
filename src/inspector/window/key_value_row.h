#pragma once

#include <QWidget>

class QLabel;

namespace tavrel {

// A key in a 150 pt column and its value, selectable, in a fixed-width face.
class KeyValueRow : public QWidget {
    Q_OBJECT

public:
    KeyValueRow(const QString& key, const QString& value, QWidget* parent = nullptr);

    QString key() const;
    QString value() const;

private:
    QLabel* m_key;
    QLabel* m_value;
};

} // namespace tavrel
