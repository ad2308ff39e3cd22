#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace tavrel {

// A message as white text: centred lines, at most 3 and 220 points wide, shrinking to 80 % before
// the last line is cut short.
struct StatusTextView {
    QString message;

    struct Layout {
        double scale = 1;
        QStringList lines;
        QSizeF size;
    };

    Layout layout() const;
    QSizeF idealSize() const { return layout().size; }
    // Draws the text centred in area.
    void paint(QPainter& painter, const QRectF& area) const;
};

} // namespace tavrel
