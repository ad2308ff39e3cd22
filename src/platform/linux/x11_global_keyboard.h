#pragma once

#include "platform/global_keyboard.h"

#include <QByteArray>
#include <bitset>
#include <memory>
#include <xcb/xcb.h>

class QSocketNotifier;

namespace tavrel {

// Global keys on an X server through a connection of Tavrel's own: passive key grabs on the
// root window for hot keys, XKB state changes for held modifiers, and XInput 2 raw key presses
// only while a key-down monitor is installed, of which nothing but "not a modifier" is kept.
// Connects on first use.
class X11GlobalKeyboard final : public GlobalKeyboard {
    Q_OBJECT

public:
    // An empty display name means $DISPLAY.
    explicit X11GlobalKeyboard(QByteArray displayName = {});
    ~X11GlobalKeyboard() override;

protected:
    int grabKey(quint16 keyCode, quint32 modifiers) override;
    void ungrabKey(quint16 keyCode, quint32 modifiers) override;
    bool startWatchingModifiers() override;
    void stopWatchingModifiers() override;
    bool startWatchingKeyDowns() override;
    void stopWatchingKeyDowns() override;

private:
    bool ensureConnected();
    bool connectToServer();
    void readModifierMapping();
    void queryXInput2();
    bool selectRawKeyPresses(bool selected);
    bool isNonModifierKeyDown();
    void readEvents();
    void scheduleRead();
    void handleEvent(const xcb_generic_event_t* event);
    // Every lock-key variant of the X modifier mask for a hot-key mask.
    QList<quint16> grabMasks(quint32 modifiers) const;
    quint32 hotKeyModifiers(quint16 state) const;
    quint64 modifierFlags(quint16 state) const;

    QByteArray m_displayName;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    bool m_connectFailed = false;
    bool m_connectionLost = false;
    bool m_hasXkb = false;
    bool m_hasXInput2 = false;
    bool m_loggedNoKeyDowns = false;
    quint8 m_xinputOpcode = 0;
    quint8 m_xkbFirstEvent = 0;
    quint8 m_minKeyCode = 8;
    quint8 m_maxKeyCode = 255;
    quint16 m_altMask = 0;
    quint16 m_superMask = 0;
    quint16 m_numLockMask = 0;
    // Key codes of modifier and lock keys: their presses never count as other keys.
    std::bitset<256> m_modifierKeys;
    bool m_readScheduled = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace tavrel
