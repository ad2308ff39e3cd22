#pragma once

#include <QHash>
#include <QList>
#include <optional>

struct _XDisplay;
struct _XkbDesc;

namespace tavrel {

// A key press that produces one keysym.
struct KeyStroke {
    quint8 keyCode = 0;
    bool shifted = false;
};

// The keyboard map and lock state as the X server holds them now, read through XKB: which key
// gives a keysym in the active group, with no modifier or with Shift alone, once Caps Lock is
// off (typing switches it off for its keys). A fresh read per typed text, since this
// connection never reads the change notifications.
class XkbKeyboardMap {
public:
    explicit XkbKeyboardMap(_XDisplay* display);
    ~XkbKeyboardMap();
    XkbKeyboardMap(const XkbKeyboardMap&) = delete;
    XkbKeyboardMap& operator=(const XkbKeyboardMap&) = delete;

    bool isValid() const { return m_xkb != nullptr; }
    // The key and Shift state that type the keysym in the active group.
    std::optional<KeyStroke> find(unsigned long keysym) const;
    // A key carrying the keysym at its first level in any group (modifier keys, the V of the
    // paste chord, which applications match by key whatever the group).
    std::optional<quint8> keyCarrying(unsigned long keysym) const;
    // Key codes that carry no keysym at all; the highest first, away from real keys.
    QList<quint8> spareKeyCodes() const;
    // The keysym at the first level of the key's first group (NoSymbol for a spare key).
    unsigned long firstKeysym(quint8 keyCode) const;
    bool capsLockOn() const { return m_capsLockOn; }

private:
    void indexActiveGroup(unsigned int lockedModifiers);

    _XkbDesc* m_xkb = nullptr;
    int m_activeGroup = 0;
    bool m_capsLockOn = false;
    QHash<unsigned long, KeyStroke> m_strokes;
};

} // namespace tavrel
