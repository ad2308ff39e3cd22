#include "support/platform/in_memory_global_keyboard.h"

namespace tavrel {

void InMemoryGlobalKeyboard::pressKey(quint16 keyCode, quint32 modifiers) {
    if (m_grabs.contains({keyCode, modifiers}))
        grabbedKeyPressed(keyCode, modifiers);
}

void InMemoryGlobalKeyboard::releaseKey(quint16 keyCode) {
    grabbedKeyReleased(keyCode);
}

void InMemoryGlobalKeyboard::setModifierFlags(quint64 flags) {
    if (m_watchingModifiers)
        modifierFlagsChanged(flags);
}

int InMemoryGlobalKeyboard::grabKey(quint16 keyCode, quint32 modifiers) {
    if (m_heldElsewhere.contains({keyCode, modifiers}))
        return HotKeyStatus::hotKeyExists;
    m_grabs.insert({keyCode, modifiers});
    return HotKeyStatus::noError;
}

void InMemoryGlobalKeyboard::ungrabKey(quint16 keyCode, quint32 modifiers) {
    m_grabs.remove({keyCode, modifiers});
}

bool InMemoryGlobalKeyboard::startWatchingModifiers() {
    m_watchingModifiers = m_canWatchModifiers;
    return m_watchingModifiers;
}

void InMemoryGlobalKeyboard::stopWatchingModifiers() {
    m_watchingModifiers = false;
}

} // namespace tavrel
