#pragma once

#include "widgets/capsule_badge.h"

#include <QColor>

namespace tavrel {

// A small label on a capsule filled with one colour: white bold caption text by default.
class Badge : public CapsuleBadge {
    Q_OBJECT

public:
    Badge(const QString& text, const QColor& color, QWidget* parent = nullptr);

    // Padding around the text: horizontal on each side, vertical above and below.
    void setPadding(int horizontal, int vertical);
};

} // namespace tavrel
