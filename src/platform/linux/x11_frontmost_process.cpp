#include "platform/linux/x11_frontmost_process.h"

#include "platform/linux/xcb_connection.h"

namespace tavrel {

namespace {

// Windows nest only a few levels under the root; the walk stops well before a loop could matter.
constexpr int maximumAncestors = 32;

} // namespace

X11FrontmostProcess::X11FrontmostProcess() {
    const auto opened = connectToDefaultScreen();
    if (!opened)
        return;
    m_connection = opened->connection;
    m_root = opened->root;
    m_activeWindowAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_pidAtom = internAtom(m_connection, "_NET_WM_PID");
}

X11FrontmostProcess::~X11FrontmostProcess() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<qint64> X11FrontmostProcess::windowProcessId(xcb_window_t window) {
    for (int level = 0; level < maximumAncestors && window != XCB_NONE && window != m_root;
         ++level) {
        if (const auto pid = singleItemProperty(m_connection, window, m_pidAtom, XCB_ATOM_CARDINAL))
            return qint64(*pid);
        auto tree = xcbReply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            return std::nullopt;
        window = tree->parent;
    }
    return std::nullopt;
}

std::optional<qint64> X11FrontmostProcess::processId() {
    std::lock_guard lock(m_mutex);
    if (!m_connection || xcb_connection_has_error(m_connection) || m_pidAtom == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_window_t window = activeOrFocusedWindow(m_connection, m_root, m_activeWindowAtom);
    if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT)
        return std::nullopt;
    return windowProcessId(window);
}

FrontmostProcess& FrontmostProcess::system() {
    static X11FrontmostProcess process;
    return process;
}

} // namespace tavrel
