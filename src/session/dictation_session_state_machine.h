#pragma once

#include <cstdint>

namespace tavrel {

// The session state; the coordinator assigns it only at its transitions.
struct DictationSessionStateMachine {
    enum class State : std::uint8_t { idle, listening, processing };

    State state = State::idle;

    bool operator==(const DictationSessionStateMachine&) const = default;
};

} // namespace tavrel
