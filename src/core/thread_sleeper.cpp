#include "core/thread_sleeper.h"

#include <thread>

namespace tavrel {

ThreadSleeper systemThreadSleeper() {
    return [](std::chrono::microseconds duration) { std::this_thread::sleep_for(duration); };
}

} // namespace tavrel
