#pragma once

#include "platform/global_keyboard.h"

#include <QSet>
#include <utility>

namespace tavrel {

// A keyboard driven by tests: keys reach Tavrel only while grabbed, as on the X server.
class InMemoryGlobalKeyboard final : public GlobalKeyboard {
    Q_OBJECT

public:
    using Grab = std::pair<quint16, quint32>; // key code, hot-key modifier mask

    // A press with exactly these modifiers held; pressing a held key again is an auto-repeat.
    // Key-down monitors hear of it unless it is a modifier or lock key.
    void pressKey(quint16 keyCode, quint32 modifiers);
    void releaseKey(quint16 keyCode);
    // Offers a raw hot-key event to the installed handlers; the status of the one that took it.
    int sendHotKeyEvent(const HotKeyEvent& event) { return dispatch(event); }
    // The modifiers now held (ModifierFlag bits).
    void setModifierFlags(quint64 flags);

    // Another application holds this grab: registering it fails.
    void holdElsewhere(quint16 keyCode, quint32 modifiers) {
        m_heldElsewhere.insert({keyCode, modifiers});
    }
    // Whether modifier changes can be watched at all (an X server without XKB cannot).
    void setCanWatchModifiers(bool canWatch) { m_canWatchModifiers = canWatch; }
    // Whether other keys going down can be seen (an X server without XInput 2 cannot).
    void setCanWatchKeyDowns(bool canWatch) { m_canWatchKeyDowns = canWatch; }
    // A key other than a modifier is down when key-down watching begins.
    void setNonModifierKeyHeld(bool held) { m_nonModifierKeyHeld = held; }

    const QSet<Grab>& grabs() const { return m_grabs; }
    bool isWatchingModifiers() const { return m_watchingModifiers; }
    bool isWatchingKeyDowns() const { return m_watchingKeyDowns; }

protected:
    int grabKey(quint16 keyCode, quint32 modifiers) override;
    void ungrabKey(quint16 keyCode, quint32 modifiers) override;
    bool startWatchingModifiers() override;
    void stopWatchingModifiers() override;
    bool startWatchingKeyDowns() override;
    void stopWatchingKeyDowns() override;

private:
    QSet<Grab> m_grabs;
    QSet<Grab> m_heldElsewhere;
    bool m_canWatchModifiers = true;
    bool m_watchingModifiers = false;
    bool m_canWatchKeyDowns = true;
    bool m_watchingKeyDowns = false;
    bool m_nonModifierKeyHeld = false;
};

} // namespace tavrel
