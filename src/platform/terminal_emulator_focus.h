#pragma once

namespace tavrel {

// Whether the window with the keyboard focus belongs to a terminal emulator, which pastes with
// Control+Shift+V instead of Control-V.
class TerminalEmulatorFocus {
public:
    virtual ~TerminalEmulatorFocus() = default;

    virtual bool isTerminalFocused() = 0;

    // The X server's focused window.
    static TerminalEmulatorFocus& system();
};

} // namespace tavrel
