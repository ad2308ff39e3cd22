#pragma once

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tavrel {

// Small bars fading in a wave from left to right until the microphone input is ready.
struct PreparingWaveView {
    int barCount = 6;
    double cycleDuration = 1.1;
    double barDelay = 0.09;

    // Phase of item i at time t (seconds): 0 at the start of its cycle, 1 half way.
    static double wave(double t, int i, double cycleDuration, double delay);

    double barOpacity(int i, double t) const;
    QSizeF idealSize() const;
    // Draws the row centred in area at time t (seconds).
    void paint(QPainter& painter, const QRectF& area, double t) const;
};

} // namespace tavrel
