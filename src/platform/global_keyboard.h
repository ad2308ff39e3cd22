#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <map>

namespace tavrel {

// Identifies a hot key to its owner: a four-character signature and a number.
struct HotKeyID {
    quint32 signature = 0;
    quint32 id = 0;
    bool operator==(const HotKeyID&) const = default;
};

// The event kinds keep the hot-key event numbers of the stored form (5 pressed, 6 released).
enum class HotKeyEventKind { pressed = 5, released = 6 };

struct HotKeyEvent {
    HotKeyID hotKeyID;
    HotKeyEventKind kind = HotKeyEventKind::pressed;
};

// Names and numbers: src/platform/README.md.
// Statuses of hot-key calls; the numbers are those of the stored hot-key interface, so a
// logged status means the same on every desktop.
namespace HotKeyStatus {
inline constexpr int noError = 0;
// A handler's answer for an event that is not its own: the next handler gets it.
inline constexpr int eventNotHandled = -9874;
// Another application (or registration) holds this key with these modifiers.
inline constexpr int hotKeyExists = -9878;
// This keyboard has no key at that position.
inline constexpr int hotKeyInvalid = -9879;
// No window-system connection that can deliver global keys.
inline constexpr int unavailable = -9868;
} // namespace HotKeyStatus

// Names and numbers: src/platform/README.md.
// Held-modifier bits of keyboard state changes.
namespace ModifierFlag {
inline constexpr quint64 capsLock = 1ull << 16;
inline constexpr quint64 shift = 1ull << 17;
inline constexpr quint64 control = 1ull << 18;
inline constexpr quint64 option = 1ull << 19;
inline constexpr quint64 command = 1ull << 20;
} // namespace ModifierFlag

// Keys pressed while any application is frontmost: registered hot keys (a stored key code with
// a hot-key modifier mask: command 0x0100, shift 0x0200, option 0x0800, control 0x1000) and
// the held modifiers. Other keys are never named: while asked, it reports only that some key
// other than a modifier or lock key went down. Main thread only; handlers are called
// synchronously from the event loop.
class GlobalKeyboard : public QObject {
    Q_OBJECT

public:
    // Returns HotKeyStatus::noError when it takes the event, eventNotHandled to pass it on.
    using HotKeyHandler = std::function<int(const HotKeyEvent&)>;
    using ModifierFlagsHandler = std::function<void(quint64 flags)>;
    using KeyDownHandler = std::function<void()>;
    // 0 is never a valid reference or token.
    using Reference = quint64;

    // The desktop's keyboard (X11).
    static GlobalKeyboard& system();

    ~GlobalKeyboard() override;

    // Every hot-key event of the given kinds is offered to the handlers, the most recently
    // installed first, until one takes it.
    Reference installHotKeyHandler(QList<HotKeyEventKind> kinds, HotKeyHandler handler);
    void removeHotKeyHandler(Reference handler);

    // On success stores a reference for unregisterHotKey in *hotKey.
    int registerHotKey(quint16 keyCode, quint32 modifiers, HotKeyID id, Reference* hotKey);
    int unregisterHotKey(Reference hotKey);

    // Reports every change of the held modifiers; 0 when they cannot be watched.
    Reference addModifierFlagsMonitor(ModifierFlagsHandler handler);
    void removeModifierFlagsMonitor(Reference monitor);

    // Reports that a key other than a modifier or lock key went down (never which one), also
    // for such a key already down when watching begins, possibly from inside this call; 0 when
    // this desktop cannot see it. Meant for short spans: the keyboard is watched only while
    // some monitor is installed.
    Reference addKeyDownMonitor(KeyDownHandler handler);
    void removeKeyDownMonitor(Reference monitor);

    // The key codes of every registered hot key, once each: while one is down after a press
    // with its modifiers, its grab takes every key event of the desktop. A press that came while
    // the main thread was busy is reported only later: the keys' own state tells.
    QList<quint16> registeredHotKeyCodes() const;

protected:
    // Takes the key with these modifiers for Tavrel alone; a HotKeyStatus.
    virtual int grabKey(quint16 keyCode, quint32 modifiers) = 0;
    virtual void ungrabKey(quint16 keyCode, quint32 modifiers) = 0;
    // Starts delivering modifierFlagsChanged; false when this desktop cannot.
    virtual bool startWatchingModifiers() = 0;
    virtual void stopWatchingModifiers() = 0;
    // Starts delivering nonModifierKeyWentDown; false when this desktop cannot.
    virtual bool startWatchingKeyDowns() = 0;
    virtual void stopWatchingKeyDowns() = 0;

    // What a backend reports. A press of a key already down is an auto-repeat and is dropped;
    // a release matches the key's press whatever modifiers are still held.
    void grabbedKeyPressed(quint16 keyCode, quint32 modifiers);
    void grabbedKeyReleased(quint16 keyCode);
    void modifierFlagsChanged(quint64 flags);
    void nonModifierKeyWentDown();
    // Offers the event to the handlers; the status of the one that took it, else
    // eventNotHandled.
    int dispatch(const HotKeyEvent& event);

private:
    struct HandlerEntry {
        QList<HotKeyEventKind> kinds;
        HotKeyHandler handler;
    };
    struct Registration {
        quint16 keyCode = 0;
        quint32 modifiers = 0;
        HotKeyID id;
        bool isDown = false;
    };

    Reference m_lastReference = 0;
    std::map<Reference, HandlerEntry> m_handlers;
    std::map<Reference, Registration> m_registrations;
    std::map<Reference, ModifierFlagsHandler> m_flagMonitors;
    std::map<Reference, KeyDownHandler> m_keyDownMonitors;
};

} // namespace tavrel
