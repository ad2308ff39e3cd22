#pragma once

#include "platform/active_window_locator.h"

#include <mutex>

struct xcb_connection_t;

namespace tavrel {

// Reads the root window's _NET_ACTIVE_WINDOW over a connection of its own, so a window that
// vanishes meanwhile only yields an error reply, never a process-wide X error.
class X11ActiveWindowLocator final : public ActiveWindowLocator {
public:
    X11ActiveWindowLocator();
    ~X11ActiveWindowLocator() override;
    X11ActiveWindowLocator(const X11ActiveWindowLocator&) = delete;
    X11ActiveWindowLocator& operator=(const X11ActiveWindowLocator&) = delete;

    std::optional<QRect> activeWindowFrame() const override;

private:
    mutable std::mutex m_mutex;
    xcb_connection_t* m_connection = nullptr;
    unsigned m_root = 0;
    unsigned m_activeWindowAtom = 0;
};

} // namespace tavrel
