#pragma once

#include "platform/accessibility_desktop.h"

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiEventListener AtspiEventListener;
typedef struct _AtspiEvent AtspiEvent;

namespace tavrel {

// The focused element of the desktop, followed through AT-SPI focus events and checked against
// the element's own focused state; without a usable event it is looked for in the active window.
class AtspiDesktop final : public AccessibilityDesktop {
public:
    static AtspiDesktop& shared();
    ~AtspiDesktop() override;

    AccessibilityElement focusedElement() override;

private:
    AtspiDesktop();
    static void focusChanged(AtspiEvent* event, void* data);
    AtspiAccessible* searchActiveWindow();

    AtspiEventListener* m_listener = nullptr;
    AtspiAccessible* m_focused = nullptr;
};

} // namespace tavrel
