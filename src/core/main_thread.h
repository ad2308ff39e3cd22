#pragma once

#include <functional>

namespace tavrel {

// Queues fn to run on the main thread's event loop, after whatever it is doing now.
void postToMain(std::function<void()> fn);

bool isMainThread();

} // namespace tavrel
