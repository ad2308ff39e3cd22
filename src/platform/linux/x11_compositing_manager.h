#pragma once

#include "platform/compositing_manager.h"

#include <memory>

namespace tavrel {

// Follows the owner of the screen's _NET_WM_CM_S<n> selection, which a compositing manager holds
// while it runs; without an X display nothing composites.
class X11CompositingManager final : public CompositingManager {
    Q_OBJECT

public:
    X11CompositingManager();
    ~X11CompositingManager() override;

    bool isRunning() const override { return m_running; }

private:
    struct Connection;
    void readEvents();
    void readOwner();

    std::unique_ptr<Connection> m_x;
    bool m_running = false;
};

} // namespace tavrel
