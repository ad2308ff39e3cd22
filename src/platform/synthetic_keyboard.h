#pragma once

#include <QString>

namespace tavrel {

// The key chord that pastes: terminal emulators take Control+Shift+V, since Control-V reaches
// the program running in them; xterm and rxvt paste the primary selection with Shift+Insert and
// have no key for the clipboard.
enum class PasteChord { controlV, controlShiftV, shiftInsert };

// How the chord is named in the log.
QString pasteChordName(PasteChord chord);

// What became of keys to send; nothing was sent unless `sent`.
enum class KeySendResult {
    sent,
    // A key of one of Tavrel's own shortcuts stayed down: its grab would have taken the keys.
    shortcutHeld,
    // The events could not be made.
    failed,
};

// Key events made up by Tavrel and sent to whichever window has the keyboard focus. Right
// before sending, modifier keys the user still holds and the keys of Tavrel's own shortcuts are
// waited for (a bounded while): modifiers would merge with the events, and are released for
// them when they stay down, never pressed again afterwards; a shortcut's key that stays down
// means nothing is sent. Main thread only; synchronous.
class SyntheticKeyboard {
public:
    virtual ~SyntheticKeyboard() = default;

    // Whether events can be made at all (a connection to the window system that can send them).
    virtual bool isAvailable() = 0;
    // While a key of one of Tavrel's own global shortcuts is down, its grab takes every key
    // event, made-up ones included: waits a bounded while for those keys to be up. False when
    // one is still down, and then nothing may be sent; true when no key can be sent at all.
    virtual bool waitForShortcutRelease() = 0;
    // The paste chord: key down then key up, no pause.
    virtual KeySendResult postPasteChord(PasteChord chord) = 0;
    // Whether every character of the text (line breaks aside) can be typed.
    virtual bool canType(const QString& text) = 0;
    // Types text without line breaks; failed when a character cannot be typed.
    virtual KeySendResult postText(const QString& text) = 0;
    // Shift-Return: a new line, also in fields where Return alone sends.
    virtual KeySendResult postLineBreak() = 0;

    // The X server's keyboard (XTest).
    static SyntheticKeyboard& system();
};

} // namespace tavrel
