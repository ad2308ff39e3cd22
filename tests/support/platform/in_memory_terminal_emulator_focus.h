#pragma once

#include "platform/terminal_emulator_focus.h"

namespace tavrel {

class InMemoryTerminalEmulatorFocus final : public TerminalEmulatorFocus {
public:
    bool isTerminalFocused() override { return terminalFocused; }

    bool terminalFocused = false;
};

} // namespace tavrel
