#pragma once

#include "platform/frontmost_process.h"

#include <mutex>
#include <xcb/xcb.h>

namespace tavrel {

// The active window as the window manager names it, else the window with the input focus, and
// the "_NET_WM_PID" of it or of its nearest ancestor that has one.
class X11FrontmostProcess final : public FrontmostProcess {
public:
    X11FrontmostProcess();
    ~X11FrontmostProcess() override;
    X11FrontmostProcess(const X11FrontmostProcess&) = delete;
    X11FrontmostProcess& operator=(const X11FrontmostProcess&) = delete;

    std::optional<qint64> processId() override;

private:
    std::optional<qint64> windowProcessId(xcb_window_t window);

    std::mutex m_mutex;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_activeWindowAtom = 0;
    xcb_atom_t m_pidAtom = 0;
};

} // namespace tavrel
