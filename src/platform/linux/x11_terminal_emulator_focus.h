#pragma once

#include "platform/terminal_emulator_focus.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <xcb/xcb.h>

namespace tavrel {

// A terminal emulator is recognised by the focused window's WM_CLASS (a list of known
// terminals), or by the desktop entry of its class or of its process's executable carrying the
// category TerminalEmulator. xterm and rxvt, known by their class, paste the primary selection. The
// focused window is the active one as the window manager names it, else the window with the input
// focus; its ancestors are searched for the class and the
// "_NET_WM_PID".
class X11TerminalEmulatorFocus final : public TerminalEmulatorFocus {
public:
    X11TerminalEmulatorFocus();
    ~X11TerminalEmulatorFocus() override;
    X11TerminalEmulatorFocus(const X11TerminalEmulatorFocus&) = delete;
    X11TerminalEmulatorFocus& operator=(const X11TerminalEmulatorFocus&) = delete;

    PasteChord pasteChord() override;

    // Whether the class names a terminal emulator Tavrel knows (compared without case).
    static bool isKnownTerminalClass(const QString& windowClass);
    // Whether it names one that pastes only the primary selection.
    static bool isPrimaryPastingClass(const QString& windowClass);

private:
    struct WindowFacts {
        QStringList classNames;
        std::optional<qint64> processId;
    };

    bool ensureConnected();
    xcb_window_t focusedWindow();
    WindowFacts factsOf(xcb_window_t window);

    bool m_connectFailed = false;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_activeWindowAtom = 0;
    xcb_atom_t m_pidAtom = 0;
    // Ends the work this object left for the event loop.
    QObject m_lifetime;
};

} // namespace tavrel
