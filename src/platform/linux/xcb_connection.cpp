#include "platform/linux/xcb_connection.h"

namespace tavrel {

std::optional<XcbScreenConnection> connectToDefaultScreen() {
    XcbScreenConnection opened;
    opened.connection = xcb_connect(nullptr, &opened.screenNumber);
    if (xcb_connection_has_error(opened.connection)) {
        xcb_disconnect(opened.connection);
        return std::nullopt;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(opened.connection));
    for (int i = 0; i < opened.screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(opened.connection);
        return std::nullopt;
    }
    opened.root = screens.data->root;
    return opened;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name) {
    auto reply = xcbReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<quint32> singleItemProperty(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type) {
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    auto reply = xcbReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

xcb_window_t activeOrFocusedWindow(xcb_connection_t* connection, xcb_window_t root,
                                   xcb_atom_t activeWindowAtom) {
    const std::optional<quint32> active =
        singleItemProperty(connection, root, activeWindowAtom, XCB_ATOM_WINDOW);
    if (active && *active != XCB_NONE)
        return *active;
    // Without a window manager the focus itself tells.
    auto focus =
        xcbReply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus ? focus->focus : XCB_NONE;
}

} // namespace tavrel
