#pragma once

#include <QObject>

namespace tavrel {

// Whether a compositing manager draws the screen, so that the transparent parts of a window show
// what lies below it; tells when one starts or stops.
class CompositingManager : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isRunning() const = 0;

    static CompositingManager& system();

Q_SIGNALS:
    void runningChanged(bool running);
};

} // namespace tavrel
