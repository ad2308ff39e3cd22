#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tavrel {

// The live level wave: white capsules whose heights follow the level, each by its weight.
struct ListeningWaveView {
    double level = 0;
    QList<double> barWeights;
    double minHeight = 3;
    double maxHeight = 10;

    // Six bars, tallest in the middle, 3 to 10 points high.
    static ListeningWaveView forBubble(double level);

    QList<double> barHeights() const;
    QSizeF idealSize() const;
    // Draws the row centred in area.
    void paint(QPainter& painter, const QRectF& area) const;
};

} // namespace tavrel
