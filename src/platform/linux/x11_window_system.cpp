#include "core/log.h"
#include "platform/window_system.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <vector>
#include <xcb/xcb.h>

namespace tavrel {

namespace {

const Logger log("WindowSystem");

Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

QList<Atom> atomList(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QList<Atom> atoms;
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            atoms << values[i];
    }
    if (data)
        XFree(data);
    return atoms;
}

void setAtomList(Display* display, Window window, Atom property, const QList<Atom>& atoms) {
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.constData()),
                    static_cast<int>(atoms.size()));
}

Atom atomNamed(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

// Before mapping, the window manager reads _NET_WM_STATE from the property itself.
void editStateProperty(Display* display, Window window, Atom state, Atom skip, bool add) {
    QList<Atom> atoms = atomList(display, window, state);
    atoms.removeAll(skip);
    if (add)
        atoms << skip;
    setAtomList(display, window, state, atoms);
}

// A mapped window's state belongs to the window manager: ask it.
void requestStateChange(Display* display, Window window, Atom state, Atom skip, bool add) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(skip);
    event.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

QString describedWindow(const QWindow* window) {
    return QStringLiteral("\"%1\" (%2)").arg(window->title(), window->objectName());
}

QString describedWindow(xcb_window_t id) {
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() && window->winId() == id)
            return describedWindow(window);
    }
    return QStringLiteral("X window 0x%1").arg(id, 0, 16);
}

// Tells a close that never arrived from one a modal window held back.
void logCloseRequest(xcb_window_t id) {
    const QWindow* modal = QGuiApplication::modalWindow();
    log.debug(
        QStringLiteral("Close request for %1, modal window: %2")
            .arg(describedWindow(id), modal ? describedWindow(modal) : QStringLiteral("none")));
}

// WM_DELETE_WINDOW messages for watched windows, seen before Qt handles them.
class CloseRequestFilter final : public QAbstractNativeEventFilter {
public:
    static CloseRequestFilter& installed() {
        static CloseRequestFilter* filter = [] {
            auto* created = new CloseRequestFilter;
            qGuiApp->installNativeEventFilter(created);
            return created;
        }();
        return *filter;
    }

    void watch(QWidget* window, std::function<void()> beforeClose) {
        m_watched.push_back({window, std::move(beforeClose)});
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->format != 32 || !isDeleteWindow(client->type, client->data.data32[0]))
            return false;
        logCloseRequest(client->window);
        for (const Watched& watched : std::vector<Watched>(m_watched)) {
            if (watched.window && watched.window->testAttribute(Qt::WA_WState_Created) &&
                watched.window->winId() == client->window)
                watched.beforeClose();
        }
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> window;
        std::function<void()> beforeClose;
    };

    bool isDeleteWindow(xcb_atom_t type, quint32 protocol) {
        Display* display = x11Display();
        if (!display)
            return false;
        if (!m_protocols) {
            m_protocols = atomNamed(display, "WM_PROTOCOLS");
            m_deleteWindow = atomNamed(display, "WM_DELETE_WINDOW");
        }
        return type == m_protocols && protocol == m_deleteWindow;
    }

    std::vector<Watched> m_watched;
    Atom m_protocols = None;
    Atom m_deleteWindow = None;
};

} // namespace

void setShownInTaskbar(QWidget* window, bool shown) {
    window->setProperty("tavrelShownInTaskbar", shown);
    Display* display = x11Display();
    if (!display || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const Window id = static_cast<Window>(window->winId());
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom skip = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
    if (window->isVisible())
        requestStateChange(display, id, state, skip, !shown);
    editStateProperty(display, id, state, skip, !shown);
    XFlush(display);
}

void markAsOverlay(QWidget* window) {
    Display* display = x11Display();
    if (!display)
        return;
    const Window id = static_cast<Window>(window->winId());
    const Atom state = atomNamed(display, "_NET_WM_STATE");
    QList<Atom> states = atomList(display, id, state);
    for (const char* name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE",
                             "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const Atom wanted = atomNamed(display, name);
        if (!states.contains(wanted))
            states << wanted;
    }
    setAtomList(display, id, state, states);
    // The type that desktops keep on top of other windows comes first, before Qt's own.
    const Atom type = atomNamed(display, "_NET_WM_WINDOW_TYPE");
    const Atom notification = atomNamed(display, "_NET_WM_WINDOW_TYPE_NOTIFICATION");
    QList<Atom> types = atomList(display, id, type);
    types.removeAll(notification);
    types.prepend(notification);
    setAtomList(display, id, type, types);
    const unsigned long allDesktops = 0xFFFFFFFF;
    XChangeProperty(display, id, atomNamed(display, "_NET_WM_DESKTOP"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&allDesktops), 1);
    XFlush(display);
}

void activateWindow(QWidget* window) {
    window->raise();
    window->activateWindow();
}

void callBeforeCloseRequests(QWidget* window, std::function<void()> beforeClose) {
    if (x11Display())
        CloseRequestFilter::installed().watch(window, std::move(beforeClose));
}

} // namespace tavrel
