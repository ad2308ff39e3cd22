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
                                           Action onKeyUp, Action onChordBroken,
                                           GlobalKeyboard& keyboard)
    : m_targetModifiers(targetModifiers), m_onKeyDown(std::move(onKeyDown)),
      m_onKeyUp(std::move(onKeyUp)), m_onChordBroken(std::move(onChordBroken)),
      m_keyboard(&keyboard) {}

ModifierFlagsMonitor::~ModifierFlagsMonitor() {
    watchOtherKeys(false);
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
    watchOtherKeys(false);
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
    m_isBroken = false;
    postToMain([action = pressed ? m_onKeyDown : m_onKeyUp] {
        if (action)
            action();
    });
    watchOtherKeys(pressed);
}

void ModifierFlagsMonitor::watchOtherKeys(bool watch) {
    if (!watch && m_keyDownToken) {
        m_keyboard->removeKeyDownMonitor(m_keyDownToken);
        m_keyDownToken = 0;
    } else if (watch && !m_keyDownToken && m_onChordBroken) {
        m_keyDownToken = m_keyboard->addKeyDownMonitor([this] { handleOtherKeyDown(); });
    }
}

void ModifierFlagsMonitor::handleOtherKeyDown() {
    if (!m_isPressed || m_isBroken)
        return;
    m_isBroken = true;
    postToMain([action = m_onChordBroken] { action(); });
}

} // namespace tavrel
