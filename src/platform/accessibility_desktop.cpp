#include "platform/accessibility_desktop.h"

#include "platform/linux/atspi_desktop.h"

namespace tavrel {

AccessibilityDesktop& AccessibilityDesktop::system() {
    return AtspiDesktop::shared();
}

} // namespace tavrel
