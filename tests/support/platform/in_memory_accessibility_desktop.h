#pragma once

#include "platform/accessibility_desktop.h"

namespace tavrel {

// The desktop of tests: the focused element is whatever the test says.
class InMemoryAccessibilityDesktop final : public AccessibilityDesktop {
public:
    AccessibilityElement focusedElement() override { return focused; }

    AccessibilityElement focused;
};

} // namespace tavrel
