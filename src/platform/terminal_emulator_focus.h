#pragma once

#include "platform/synthetic_keyboard.h"

namespace tavrel {

// Whether the window with the keyboard focus belongs to a terminal emulator, which pastes with
// another chord than Control-V.
class TerminalEmulatorFocus {
public:
    virtual ~TerminalEmulatorFocus() = default;

    // Control-V outside terminal emulators; Control+Shift+V in most of them; Shift+Insert in
    // those that paste only the primary selection.
    virtual PasteChord pasteChord() = 0;

    // The X server's focused window.
    static TerminalEmulatorFocus& system();
};

} // namespace tavrel
