#pragma once

#include <chrono>
#include <functional>

namespace tavrel {

// Blocks the calling thread for a short, fixed pause. Injected where a synchronous pause is
// part of the behaviour, so tests can count the pauses instead of waiting.
using ThreadSleeper = std::function<void(std::chrono::microseconds)>;

// Really sleeps.
ThreadSleeper systemThreadSleeper();

} // namespace tavrel
