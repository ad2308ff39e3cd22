#include "platform/linux/x11_active_window_locator.h"

#include "platform/linux/xcb_connection.h"

#include <QGuiApplication>

namespace tavrel {

X11ActiveWindowLocator::X11ActiveWindowLocator() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto opened = connectToDefaultScreen();
    if (!opened)
        return;
    m_connection = opened->connection;
    m_root = opened->root;
    m_activeWindowAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
}

X11ActiveWindowLocator::~X11ActiveWindowLocator() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<QRect> X11ActiveWindowLocator::activeWindowFrame() const {
    std::lock_guard lock(m_mutex);
    if (!m_connection || !m_activeWindowAtom || xcb_connection_has_error(m_connection))
        return std::nullopt;
    const std::optional<quint32> active =
        singleItemProperty(m_connection, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW);
    if (!active || *active == XCB_NONE)
        return std::nullopt;
    const xcb_window_t window = *active;
    auto geometry = xcbReply(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    auto origin = xcbReply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    // Desktop coordinates are physical pixels; Qt places windows in device-independent ones.
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return QRect(int(origin->dst_x / ratio), int(origin->dst_y / ratio),
                 int(geometry->width / ratio), int(geometry->height / ratio));
}

ActiveWindowLocator& ActiveWindowLocator::system() {
    static X11ActiveWindowLocator locator;
    return locator;
}

} // namespace tavrel
