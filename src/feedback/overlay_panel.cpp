#include "feedback/overlay_panel.h"

#include <QEvent>

namespace tavrel {

OverlayPanel::OverlayPanel(const QSize& size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                           Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(size);
}

void OverlayPanel::setFlag(Qt::WindowType flag, bool on) {
    if (windowFlags().testFlag(flag) == on)
        return;
    // Changing window flags hides the window; show it again as it was.
    const bool wasVisible = isVisible();
    setWindowFlag(flag, on);
    if (wasVisible)
        orderFrontRegardless();
}

void OverlayPanel::setAllowsKey(bool allows) {
    m_allowsKey = allows;
    setAttribute(Qt::WA_X11DoNotAcceptFocus, !allows);
    setFlag(Qt::WindowDoesNotAcceptFocus, !allows);
}

bool OverlayPanel::ignoresMouseEvents() const {
    return windowFlags().testFlag(Qt::WindowTransparentForInput);
}

void OverlayPanel::setIgnoresMouseEvents(bool ignores) {
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
    setFlag(Qt::WindowTransparentForInput, ignores);
}

void OverlayPanel::orderFrontRegardless() {
    // A window being mapped comes up on top already; one on screen may have been covered.
    if (isVisible())
        raise();
    else
        show();
}

void OverlayPanel::orderOut() {
    hide();
}

bool OverlayPanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowDeactivate && onResignKey)
        onResignKey();
    return handled;
}

} // namespace tavrel
