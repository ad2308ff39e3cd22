#include "platform/linux/x11_compositing_manager.h"

#include "platform/linux/xcb_connection.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <xcb/xfixes.h>

namespace tavrel {

// A connection of our own, whatever Qt's listens to: XFixes reports every change of the
// selection's owner, including a compositor that dies without letting go.
struct X11CompositingManager::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
    uint8_t selectionNotify = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection() {
        notifier.reset();
        if (connection)
            xcb_disconnect(connection);
    }
};

namespace {

// The XFixes event base, or nothing when the server lacks the extension.
std::optional<uint8_t> enableXFixes(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!extension || !extension->present)
        return std::nullopt;
    // The server answers XFixes requests only once the client has said its version.
    auto version = xcbReply(xcb_xfixes_query_version_reply(
        connection,
        xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version)
        return std::nullopt;
    return uint8_t(extension->first_event + XCB_XFIXES_SELECTION_NOTIFY);
}

} // namespace

X11CompositingManager::X11CompositingManager() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto opened = connectToDefaultScreen();
    if (!opened)
        return;
    auto x = std::make_unique<Connection>();
    x->connection = opened->connection;
    x->root = opened->root;
    const auto selectionNotify = enableXFixes(x->connection);
    if (!selectionNotify)
        return;
    x->selectionNotify = *selectionNotify;
    x->selection =
        internAtom(x->connection, "_NET_WM_CM_S" + QByteArray::number(opened->screenNumber));
    xcb_xfixes_select_selection_input(x->connection, x->root, x->selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    x->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(x->connection),
                                                    QSocketNotifier::Read);
    connect(x->notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    m_x = std::move(x);
    readOwner();
}

X11CompositingManager::~X11CompositingManager() = default;

void X11CompositingManager::readOwner() {
    auto reply = xcbReply(xcb_get_selection_owner_reply(
        m_x->connection, xcb_get_selection_owner(m_x->connection, m_x->selection), nullptr));
    m_running = reply && reply->owner != XCB_WINDOW_NONE;
}

void X11CompositingManager::readEvents() {
    const bool wasRunning = m_running;
    bool ownerChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x->connection)) {
        if ((event->response_type & 0x7f) == m_x->selectionNotify)
            ownerChanged = true;
        std::free(event);
    }
    // The X server went away: nothing more will come.
    if (xcb_connection_has_error(m_x->connection)) {
        m_x->notifier->setEnabled(false);
        return;
    }
    // Ask afresh rather than trust the events' order: a compositor may restart in between.
    if (ownerChanged)
        readOwner();
    if (m_running != wasRunning)
        Q_EMIT runningChanged(m_running);
}

CompositingManager& CompositingManager::system() {
    // Never destroyed: its socket notifier must not outlive the application's event loop.
    static auto* manager = new X11CompositingManager;
    return *manager;
}

} // namespace tavrel
