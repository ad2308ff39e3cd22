#include "platform/linux/x11_terminal_emulator_focus.h"

#include "platform/linux/desktop_entries.h"
#include "platform/linux/xcb_connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

namespace tavrel {

namespace {

// Windows nest only a few levels under the root; the walk stops well before a loop could matter.
constexpr int maximumAncestors = 32;

const QSet<QString>& knownTerminalClasses() {
    static const QSet<QString> classes{
        QStringLiteral("xterm"),
        QStringLiteral("uxterm"),
        QStringLiteral("urxvt"),
        QStringLiteral("rxvt"),
        QStringLiteral("xfce4-terminal"),
        QStringLiteral("lxterminal"),
        QStringLiteral("gnome-terminal"),
        QStringLiteral("gnome-terminal-server"),
        QStringLiteral("mate-terminal"),
        QStringLiteral("konsole"),
        QStringLiteral("terminator"),
        QStringLiteral("tilix"),
        QStringLiteral("kitty"),
        QStringLiteral("alacritty"),
        QStringLiteral("qterminal"),
        QStringLiteral("sakura"),
        QStringLiteral("terminology"),
        QStringLiteral("st-256color"),
        QStringLiteral("foot"),
        QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("guake"),
        QStringLiteral("tilda"),
        QStringLiteral("yakuake"),
        QStringLiteral("roxterm"),
        QStringLiteral("kgx"),
        QStringLiteral("org.gnome.console"),
        QStringLiteral("ptyxis"),
        QStringLiteral("cool-retro-term"),
        QStringLiteral("eterm"),
        QStringLiteral("deepin-terminal"),
        QStringLiteral("io.elementary.terminal"),
    };
    return classes;
}

// Their Shift+Insert pastes the primary selection; no key of theirs pastes the clipboard (urxvt's
// Control+Shift starts its own Unicode entry).
const QSet<QString>& primaryPastingClasses() {
    static const QSet<QString> classes{
        QStringLiteral("xterm"),
        QStringLiteral("uxterm"),
        QStringLiteral("urxvt"),
        QStringLiteral("rxvt"),
    };
    return classes;
}

bool isTerminalEntry(const QString& executableOrWindowClass) {
    const std::optional<DesktopEntry> entry = desktopEntryFor(executableOrWindowClass);
    return entry && entry->categories.contains(QStringLiteral("TerminalEmulator"));
}

} // namespace

bool X11TerminalEmulatorFocus::isPrimaryPastingClass(const QString& windowClass) {
    return primaryPastingClasses().contains(windowClass.toLower());
}

X11TerminalEmulatorFocus::X11TerminalEmulatorFocus() {
    // Ready once the event loop runs (after start-up), so that the first paste waits for neither.
    QTimer::singleShot(0, &m_lifetime, [this] {
        readDesktopEntriesAhead();
        ensureConnected();
    });
}

X11TerminalEmulatorFocus::~X11TerminalEmulatorFocus() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11TerminalEmulatorFocus::isKnownTerminalClass(const QString& windowClass) {
    return knownTerminalClasses().contains(windowClass.toLower());
}

bool X11TerminalEmulatorFocus::ensureConnected() {
    if (m_connection)
        return !xcb_connection_has_error(m_connection);
    if (m_connectFailed)
        return false;
    const auto opened = connectToDefaultScreen();
    if (!opened) {
        m_connectFailed = true;
        return false;
    }
    m_connection = opened->connection;
    m_root = opened->root;
    m_activeWindowAtom = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_pidAtom = internAtom(m_connection, "_NET_WM_PID");
    return true;
}

xcb_window_t X11TerminalEmulatorFocus::focusedWindow() {
    const xcb_window_t window = activeOrFocusedWindow(m_connection, m_root, m_activeWindowAtom);
    if (window != XCB_INPUT_FOCUS_POINTER_ROOT)
        return window;
    // Keys go to the window under the pointer.
    auto pointer = xcbReply(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    return pointer ? pointer->child : XCB_NONE;
}

X11TerminalEmulatorFocus::WindowFacts X11TerminalEmulatorFocus::factsOf(xcb_window_t window) {
    WindowFacts facts;
    for (int level = 0; level < maximumAncestors && window != XCB_NONE && window != m_root &&
                        (facts.classNames.isEmpty() || !facts.processId);
         ++level) {
        if (facts.classNames.isEmpty()) {
            auto property = xcbReply(
                xcb_get_property_reply(m_connection,
                                       xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS,
                                                        XCB_ATOM_STRING, 0, 256),
                                       nullptr));
            if (property && property->format == 8) {
                // Instance and class, each ending in a zero byte.
                const QByteArray value(
                    static_cast<const char*>(xcb_get_property_value(property.get())),
                    xcb_get_property_value_length(property.get()));
                for (const QByteArray& name : value.split('\0')) {
                    if (!name.isEmpty())
                        facts.classNames.append(QString::fromLocal8Bit(name));
                }
            }
        }
        if (!facts.processId) {
            if (const auto pid =
                    singleItemProperty(m_connection, window, m_pidAtom, XCB_ATOM_CARDINAL))
                facts.processId = qint64(*pid);
        }
        auto tree = xcbReply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            break;
        window = tree->parent;
    }
    return facts;
}

PasteChord X11TerminalEmulatorFocus::pasteChord() {
    if (!ensureConnected())
        return PasteChord::controlV;
    const xcb_window_t window = focusedWindow();
    if (window == XCB_NONE)
        return PasteChord::controlV;
    const WindowFacts facts = factsOf(window);
    for (const QString& name : facts.classNames) {
        if (isPrimaryPastingClass(name))
            return PasteChord::shiftInsert;
    }
    for (const QString& name : facts.classNames) {
        if (isKnownTerminalClass(name))
            return PasteChord::controlShiftV;
    }
    if (!facts.classNames.isEmpty() && isTerminalEntry(facts.classNames.last()))
        return PasteChord::controlShiftV;
    if (!facts.processId)
        return PasteChord::controlV;
    const QString executable =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(*facts.processId)))
            .fileName();
    return isTerminalEntry(executable) ? PasteChord::controlShiftV : PasteChord::controlV;
}

TerminalEmulatorFocus& TerminalEmulatorFocus::system() {
    static X11TerminalEmulatorFocus focus;
    return focus;
}

} // namespace tavrel
