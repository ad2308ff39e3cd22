#pragma once

#include "platform/accessibility_element.h"

#include <chrono>

namespace tavrel {

// The system-wide side of accessibility: which element has the keyboard focus.
class AccessibilityDesktop {
public:
    virtual ~AccessibilityDesktop() = default;

    // Empty when nothing has the focus or it cannot be found in time.
    virtual AccessibilityElement focusedElement() = 0;

    // AT-SPI.
    static AccessibilityDesktop& system();
};

// Bounds every accessibility read made while it lives (main thread): once the deadline has
// passed, or a read has timed out, further reads answer nothing at once, so a hung or huge
// application ends in "no reading" instead of freezing Tavrel. Scopes nest; the innermost holds.
class AccessibilityReadDeadline {
public:
    explicit AccessibilityReadDeadline(std::chrono::milliseconds budget);
    ~AccessibilityReadDeadline();
    AccessibilityReadDeadline(const AccessibilityReadDeadline&) = delete;
    AccessibilityReadDeadline& operator=(const AccessibilityReadDeadline&) = delete;

    // True once the current deadline has passed or was marked expired; false outside any scope.
    static bool isExpired();
    // A read that timed out: the rest of the scope answers nothing.
    static void markExpired();

private:
    std::chrono::steady_clock::time_point m_deadline;
    bool m_expired = false;
    AccessibilityReadDeadline* m_outer;
};

} // namespace tavrel
