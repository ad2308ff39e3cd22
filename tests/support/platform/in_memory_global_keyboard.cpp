#include "support/platform/in_memory_global_keyboard.h"

namespace tavrel {

namespace {

// Command, Shift, Caps Lock, Option, Control and their right-hand twins, Function, and the
// Num Lock position.
bool isModifierOrLockKey(quint16 keyCode) {
    return (keyCode >= 54 && keyCode <= 63) || keyCode == 71;
}

} // namespace

void InMemoryGlobalKeyboard::pressKey(quint16 keyCode, quint32 modifiers) {
    if (m_watchingKeyDowns && !isModifierOrLockKey(keyCode))
        nonModifierKeyWentDown();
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

bool InMemoryGlobalKeyboard::startWatchingKeyDowns() {
    m_watchingKeyDowns = m_canWatchKeyDowns;
    if (m_watchingKeyDowns && m_nonModifierKeyHeld)
        nonModifierKeyWentDown();
    return m_watchingKeyDowns;
}

void InMemoryGlobalKeyboard::stopWatchingKeyDowns() {
    m_watchingKeyDowns = false;
}

} // namespace tavrel
