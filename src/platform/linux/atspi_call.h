#pragma once

#include "platform/accessibility_desktop.h"

#include <atspi/atspi.h>
#include <chrono>
#include <glib.h>
#include <optional>
#include <utility>

namespace tavrel {

// Time-out of one AT-SPI call, and of the first call to an application that is starting.
constexpr int atspiCallTimeoutMs = 250;
constexpr int atspiStartupTimeoutMs = 1000;

// Sets the AT-SPI time-outs once per process.
void ensureAtspiReady();

// Whether the object implements an interface, asked through its interface getter.
template <typename Interface>
bool implements(AtspiAccessible* accessible, Interface* (*get)(AtspiAccessible*)) {
    Interface* found = get(accessible);
    if (!found)
        return false;
    g_object_unref(found);
    return true;
}

// Runs one AT-SPI call under the current read deadline: nothing once it has passed or when the
// call fails; a failure that took about the whole time-out is a hung application, and the rest
// of the read gives up.
template <typename Call> auto atspiCall(Call&& call) -> std::optional<decltype(call(nullptr))> {
    if (AccessibilityReadDeadline::isExpired())
        return std::nullopt;
    GError* error = nullptr;
    const auto started = std::chrono::steady_clock::now();
    auto result = call(&error);
    if (!error)
        return result;
    g_error_free(error);
    if (std::chrono::steady_clock::now() - started >=
        std::chrono::milliseconds(atspiCallTimeoutMs * 8 / 10))
        AccessibilityReadDeadline::markExpired();
    return std::nullopt;
}

} // namespace tavrel
