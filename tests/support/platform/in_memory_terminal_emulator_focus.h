#pragma once

#include "platform/terminal_emulator_focus.h"

namespace tavrel {

class InMemoryTerminalEmulatorFocus final : public TerminalEmulatorFocus {
public:
    PasteChord pasteChord() override { return chord; }

    PasteChord chord = PasteChord::controlV;
};

} // namespace tavrel
