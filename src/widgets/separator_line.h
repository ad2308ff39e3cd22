#pragma once

#include <QWidget>

namespace tavrel {

// A one-pixel horizontal line between the rows of a card, in the palette's separator colour.
class SeparatorLine : public QWidget {
    Q_OBJECT

public:
    explicit SeparatorLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrel
