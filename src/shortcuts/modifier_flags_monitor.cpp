#include "shortcuts/modifier_flags_monitor.h"

#include "core/main_thread.h"

namespace tavrel {

namespace {

ShortcutModifiers heldModifiers(quint64 flags) {
    ShortcutModifiers held;
    if (flags & ModifierFlag::command)
        held = held | ShortcutModifiers::command;
    if (flags & ModifierFlag::option)
        held = held | ShortcutModifiers::option;
    if (flags & ModifierFlag::control)
        held = held | ShortcutModifiers::control;
    if (flags & ModifierFlag::shift)
        held = held | ShortcutModifiers::shift;
    return held;
}

} // namespace

ModifierFlagsMonitor::ModifierFlagsMonitor(ShortcutModifiers targetModifiers, Action onKeyDown,
                                           Action onKeyUp, GlobalKeyboard& keyboard)
    : m_targetModifiers(targetModifiers), m_onKeyDown(std::move(onKeyDown)),
      m_onKeyUp(std::move(onKeyUp)), m_keyboard(&keyboard) {}

ModifierFlagsMonitor::~ModifierFlagsMonitor() {
    if (m_token)
        m_keyboard->removeModifierFlagsMonitor(m_token);
}

void ModifierFlagsMonitor::start() {
    if (m_token)
        return;
    m_token =
        m_keyboard->addModifierFlagsMonitor([this](quint64 flags) { handleFlagsChanged(flags); });
}

void ModifierFlagsMonitor::stop() {
    if (m_token) {
        m_keyboard->removeModifierFlagsMonitor(m_token);
        m_token = 0;
    }
    if (m_isPressed) {
        m_isPressed = false;
        postToMain([action = m_onKeyUp] {
            if (action)
                action();
        });
    }
}

void ModifierFlagsMonitor::handleFlagsChanged(quint64 flags) {
    const bool pressed = !m_targetModifiers.isEmpty() && heldModifiers(flags) == m_targetModifiers;
    if (pressed == m_isPressed)
        return;
    m_isPressed = pressed;
    postToMain([action = pressed ? m_onKeyDown : m_onKeyUp] {
        if (action)
            action();
    });
}

} // namespace tavrel
