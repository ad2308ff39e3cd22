#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tavrel {

// Three dots pulsing one after the other while the transcript is on its way.
struct ProcessingActivityView {
    int dotCount = 3;
    double cycleDuration = 0.95;
    double dotDelay = 0.13;

    double dotOpacity(int i, double t) const;
    double dotScale(int i, double t) const;
    QSizeF idealSize() const;
    // Draws the row centred in area at time t (seconds).
    void paint(QPainter& painter, const QRectF& area, double t) const;
};

} // namespace tavrel
