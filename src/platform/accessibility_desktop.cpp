#include "platform/accessibility_desktop.h"

#include "platform/linux/atspi_desktop.h"
#include "platform/memory/in_memory_accessibility_desktop.h"
#include "platform/test_mode.h"

namespace tavrel {

InMemoryAccessibilityDesktop& InMemoryAccessibilityDesktop::shared() {
    static InMemoryAccessibilityDesktop desktop;
    return desktop;
}

AccessibilityDesktop& AccessibilityDesktop::system() {
    if (isRunningUnderTests())
        return InMemoryAccessibilityDesktop::shared();
    return AtspiDesktop::shared();
}

} // namespace tavrel
