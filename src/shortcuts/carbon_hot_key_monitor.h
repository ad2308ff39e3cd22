#pragma once

#include "platform/global_keyboard.h"
#include "shortcuts/shortcut.h"

#include <functional>
#include <optional>

namespace tavrel {

// One system-wide hot key (a key with modifiers) reporting presses and, when asked, releases.
// Actions run in a later main-loop turn, never inside the keyboard's event handling, and
// still run when the monitor is destroyed in between. Main thread only.
class CarbonHotKeyMonitor {
public:
    using ShortcutProvider = std::function<std::optional<Shortcut>()>;
    using Action = std::function<void()>;

    // 'DICT'
    static constexpr quint32 signature = 0x44494354;

    // Takes the next hot-key id and installs the event handler; registers nothing yet.
    // Without onKeyUp, releases are not even requested.
    CarbonHotKeyMonitor(ShortcutProvider shortcutProvider, Action onKeyDown, Action onKeyUp,
                        GlobalKeyboard& keyboard);
    ~CarbonHotKeyMonitor();
    CarbonHotKeyMonitor(const CarbonHotKeyMonitor&) = delete;
    CarbonHotKeyMonitor& operator=(const CarbonHotKeyMonitor&) = delete;

    HotKeyID hotKeyID() const { return m_hotKeyID; }
    bool isRegistered() const { return m_hotKeyRef != 0; }

    // Registers the provider's current shortcut; does nothing when already registered or when
    // the provider gives nothing. A refusal is logged and leaves the monitor unregistered.
    void registerHotKey();
    void unregisterHotKey();

private:
    static quint32 nextHotKeyID();
    int handleHotKeyEvent(const HotKeyEvent& event) const;

    HotKeyID m_hotKeyID;
    ShortcutProvider m_shortcutProvider;
    Action m_onKeyDown;
    Action m_onKeyUp;
    GlobalKeyboard* m_keyboard;
    GlobalKeyboard::Reference m_hotKeyRef = 0;
    GlobalKeyboard::Reference m_eventHandlerRef = 0;
};

} // namespace tavrel
