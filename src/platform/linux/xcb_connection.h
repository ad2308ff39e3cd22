#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace tavrel {

// xcb hands replies over to the caller, who frees them with free().
template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> XcbReply<T> xcbReply(T* raw) {
    return XcbReply<T>(raw, &std::free);
}

struct XcbScreenConnection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    int screenNumber = 0;
};

// A connection of our own to the default display, with its screen's root window; nothing
// (and nothing left open) when the display cannot be reached.
std::optional<XcbScreenConnection> connectToDefaultScreen();

xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name);

// A property holding one 32-bit item of the given type (a window id, a cardinal), or nothing.
std::optional<quint32> singleItemProperty(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type);

// The window the window manager names active, else the window with the input focus (which can
// be XCB_INPUT_FOCUS_POINTER_ROOT); XCB_NONE when neither answers.
xcb_window_t activeOrFocusedWindow(xcb_connection_t* connection, xcb_window_t root,
                                   xcb_atom_t activeWindowAtom);

} // namespace tavrel
