#pragma once

#include "platform/compositing_manager.h"

namespace tavrel {

class InMemoryCompositingManager final : public CompositingManager {
public:
    bool isRunning() const override { return m_running; }

    // A compositor starts or stops.
    void setRunning(bool running) {
        if (running == m_running)
            return;
        m_running = running;
        Q_EMIT runningChanged(running);
    }

private:
    bool m_running = false;
};

} // namespace tavrel
