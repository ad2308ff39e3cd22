#pragma once

#include "platform/global_keyboard.h"
#include "shortcuts/shortcut_modifiers.h"

#include <functional>

namespace tavrel {

// A chord of modifier keys alone: reports when the held modifiers become exactly the chord and
// when they stop being it. Caps Lock and Num Lock do not matter. With onChordBroken, it also
// reports (once per hold) that another key went down while the chord is held, as when the
// chord is part of a longer shortcut; other keys are watched only while the chord is held.
// Actions run in a later main-loop turn. Main thread only.
class ModifierFlagsMonitor {
public:
    using Action = std::function<void()>;

    ModifierFlagsMonitor(ShortcutModifiers targetModifiers, Action onKeyDown, Action onKeyUp,
                         Action onChordBroken, GlobalKeyboard& keyboard);
    // Removes the watch without reporting a held chord: owners stop the monitor first.
    ~ModifierFlagsMonitor();
    ModifierFlagsMonitor(const ModifierFlagsMonitor&) = delete;
    ModifierFlagsMonitor& operator=(const ModifierFlagsMonitor&) = delete;

    ShortcutModifiers targetModifiers() const { return m_targetModifiers; }
    bool isWatching() const { return m_token != 0; }
    bool isPressed() const { return m_isPressed; }

    void start();
    // A chord still held is reported released.
    void stop();

private:
    void handleFlagsChanged(quint64 flags);
    void watchOtherKeys(bool watch);
    void handleOtherKeyDown();

    ShortcutModifiers m_targetModifiers;
    Action m_onKeyDown;
    Action m_onKeyUp;
    Action m_onChordBroken;
    GlobalKeyboard* m_keyboard;
    // The desktop's state of held modifiers covers Tavrel's own windows too: one watch serves.
    GlobalKeyboard::Reference m_token = 0;
    GlobalKeyboard::Reference m_keyDownToken = 0;
    bool m_isPressed = false;
    bool m_isBroken = false;
};

} // namespace tavrel
