#include "platform/linux/x11_active_window_locator.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace tavrel {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T* raw) {
    return Reply<T>(raw, &std::free);
}

} // namespace

X11ActiveWindowLocator::X11ActiveWindowLocator() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    auto iterator = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && iterator.rem; ++i)
        xcb_screen_next(&iterator);
    if (!iterator.rem)
        return;
    m_root = iterator.data->root;
    const char* name = "_NET_ACTIVE_WINDOW";
    auto atom = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 1, std::strlen(name), name), nullptr));
    if (atom)
        m_activeWindowAtom = atom->atom;
}

X11ActiveWindowLocator::~X11ActiveWindowLocator() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<QRect> X11ActiveWindowLocator::activeWindowFrame() const {
    std::lock_guard lock(m_mutex);
    if (!m_connection || !m_activeWindowAtom || xcb_connection_has_error(m_connection))
        return std::nullopt;
    auto property = reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!property || property->type != XCB_ATOM_WINDOW || property->format != 32 ||
        xcb_get_property_value_length(property.get()) < 4)
        return std::nullopt;
    const xcb_window_t window =
        *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
    if (window == XCB_NONE)
        return std::nullopt;
    auto geometry = reply(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    auto origin = reply(xcb_translate_coordinates_reply(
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
