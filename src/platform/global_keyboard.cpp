#include "platform/global_keyboard.h"

#include "platform/linux/x11_global_keyboard.h"

#include <vector>

namespace tavrel {

GlobalKeyboard& GlobalKeyboard::system() {
    static X11GlobalKeyboard keyboard;
    return keyboard;
}

GlobalKeyboard::~GlobalKeyboard() = default;

GlobalKeyboard::Reference GlobalKeyboard::installHotKeyHandler(QList<HotKeyEventKind> kinds,
                                                               HotKeyHandler handler) {
    const Reference reference = ++m_lastReference;
    m_handlers.emplace(reference, HandlerEntry{std::move(kinds), std::move(handler)});
    return reference;
}

void GlobalKeyboard::removeHotKeyHandler(Reference handler) {
    m_handlers.erase(handler);
}

int GlobalKeyboard::registerHotKey(quint16 keyCode, quint32 modifiers, HotKeyID id,
                                   Reference* hotKey) {
    for (const auto& [reference, registration] : m_registrations) {
        if (registration.keyCode == keyCode && registration.modifiers == modifiers)
            return HotKeyStatus::hotKeyExists;
    }
    const int status = grabKey(keyCode, modifiers);
    if (status != HotKeyStatus::noError)
        return status;
    const Reference reference = ++m_lastReference;
    m_registrations.emplace(reference, Registration{keyCode, modifiers, id});
    if (hotKey)
        *hotKey = reference;
    return HotKeyStatus::noError;
}

int GlobalKeyboard::unregisterHotKey(Reference hotKey) {
    const auto it = m_registrations.find(hotKey);
    if (it == m_registrations.end())
        return HotKeyStatus::hotKeyInvalid;
    ungrabKey(it->second.keyCode, it->second.modifiers);
    m_registrations.erase(it);
    return HotKeyStatus::noError;
}

GlobalKeyboard::Reference GlobalKeyboard::addModifierFlagsMonitor(ModifierFlagsHandler handler) {
    if (m_flagMonitors.empty() && !startWatchingModifiers())
        return 0;
    const Reference reference = ++m_lastReference;
    m_flagMonitors.emplace(reference, std::move(handler));
    return reference;
}

void GlobalKeyboard::removeModifierFlagsMonitor(Reference monitor) {
    if (m_flagMonitors.erase(monitor) && m_flagMonitors.empty())
        stopWatchingModifiers();
}

GlobalKeyboard::Reference GlobalKeyboard::addKeyDownMonitor(KeyDownHandler handler) {
    const Reference reference = ++m_lastReference;
    // Installed before watching starts: a key already down is reported from inside the start.
    m_keyDownMonitors.emplace(reference, std::move(handler));
    if (m_keyDownMonitors.size() == 1 && !startWatchingKeyDowns()) {
        m_keyDownMonitors.erase(reference);
        return 0;
    }
    return reference;
}

void GlobalKeyboard::removeKeyDownMonitor(Reference monitor) {
    if (m_keyDownMonitors.erase(monitor) && m_keyDownMonitors.empty())
        stopWatchingKeyDowns();
}

QList<quint16> GlobalKeyboard::registeredHotKeyCodes() const {
    QList<quint16> codes;
    for (const auto& [reference, registration] : m_registrations) {
        if (!codes.contains(registration.keyCode))
            codes.append(registration.keyCode);
    }
    return codes;
}

void GlobalKeyboard::grabbedKeyPressed(quint16 keyCode, quint32 modifiers) {
    for (auto& [reference, registration] : m_registrations) {
        if (registration.keyCode != keyCode || registration.modifiers != modifiers)
            continue;
        if (registration.isDown)
            return;
        registration.isDown = true;
        dispatch({registration.id, HotKeyEventKind::pressed});
        return;
    }
}

void GlobalKeyboard::grabbedKeyReleased(quint16 keyCode) {
    for (auto& [reference, registration] : m_registrations) {
        if (registration.keyCode != keyCode || !registration.isDown)
            continue;
        registration.isDown = false;
        dispatch({registration.id, HotKeyEventKind::released});
        return;
    }
}

void GlobalKeyboard::modifierFlagsChanged(quint64 flags) {
    // Monitors may come and go while a change is reported: skip those already removed.
    std::vector<Reference> monitors;
    for (const auto& [reference, handler] : m_flagMonitors)
        monitors.push_back(reference);
    for (const Reference reference : monitors) {
        const auto it = m_flagMonitors.find(reference);
        if (it != m_flagMonitors.end())
            it->second(flags);
    }
}

void GlobalKeyboard::nonModifierKeyWentDown() {
    std::vector<Reference> monitors;
    for (const auto& [reference, handler] : m_keyDownMonitors)
        monitors.push_back(reference);
    for (const Reference reference : monitors) {
        const auto it = m_keyDownMonitors.find(reference);
        if (it != m_keyDownMonitors.end())
            it->second();
    }
}

int GlobalKeyboard::dispatch(const HotKeyEvent& event) {
    std::vector<Reference> handlers;
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
        handlers.push_back(it->first);
    for (const Reference reference : handlers) {
        const auto it = m_handlers.find(reference);
        if (it == m_handlers.end() || !it->second.kinds.contains(event.kind))
            continue;
        const HotKeyHandler handler = it->second.handler;
        const int status = handler(event);
        if (status != HotKeyStatus::eventNotHandled)
            return status;
    }
    return HotKeyStatus::eventNotHandled;
}

} // namespace tavrel
