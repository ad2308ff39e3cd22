#pragma once

#include <QString>

namespace tavrel {

// Key events made up by Tavrel and sent to whichever window has the keyboard focus. Modifier
// keys the user still holds are waited for (a bounded while) so they never merge with the
// events; they are never pressed again afterwards. Main thread only; synchronous.
class SyntheticKeyboard {
public:
    virtual ~SyntheticKeyboard() = default;

    // Whether events can be made at all (a connection to the window system that can send them).
    virtual bool isAvailable() = 0;
    // The paste chord, Control-V: key down then key up, no pause. False when the events cannot
    // be made; then nothing is sent.
    virtual bool postPasteChord() = 0;
    // Types text without line breaks as one press and release; false when it cannot.
    virtual bool postText(const QString& text) = 0;
    // Shift-Return: a new line, also in fields where Return alone sends.
    virtual bool postLineBreak() = 0;

    // The X server's keyboard (XTest).
    static SyntheticKeyboard& system();
};

} // namespace tavrel
