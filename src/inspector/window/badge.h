#pragma once

#include <QColor>
#include <QLabel>

namespace tavrel {

// A small label on a capsule filled with one colour: white bold caption text by default.
class Badge : public QLabel {
    Q_OBJECT

public:
    Badge(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // Padding around the text: horizontal on each side, vertical above and below.
    void setPadding(int horizontal, int vertical);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace tavrel
