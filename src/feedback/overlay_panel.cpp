#include "feedback/overlay_panel.h"

#include "platform/compositing_manager.h"
#include "platform/window_system.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace tavrel {

namespace {

constexpr int compositedShadowMargin = 10;
// The shadow falls a little below, as from a light above the screen.
constexpr int shadowDrop = 2;
constexpr int shadowLayerAlpha = 7;

} // namespace

// The window manager is bypassed: left to it, a focused full-screen window would cover the panel
// and a workspace switch would hide it. The panel keeps itself on top instead.
OverlayPanel::OverlayPanel(const QSize& size, CompositingManager& compositing)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                           Qt::NoDropShadowWindowHint | Qt::BypassWindowManagerHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(size);
    followCompositing(compositing.isRunning());
    connect(&compositing, &CompositingManager::runningChanged, this,
            &OverlayPanel::followCompositing);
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

QRect OverlayPanel::frame() const {
    return geometry().marginsRemoved(contentsMargins());
}

void OverlayPanel::setFrame(const QRect& frame) {
    setGeometry(frame.marginsAdded(contentsMargins()));
}

void OverlayPanel::setOutline(Outline outline) {
    m_outline = std::move(outline);
    updateShape();
    update();
}

void OverlayPanel::followCompositing(bool running) {
    const QRect kept = frame();
    m_compositing = running;
    m_shadowMargin = running ? compositedShadowMargin : 0;
    setContentsMargins(m_shadowMargin, m_shadowMargin, m_shadowMargin, m_shadowMargin);
    setFrame(kept);
    updateShape();
    update();
}

void OverlayPanel::updateShape() {
    if (m_compositing || !m_outline) {
        clearMask();
        return;
    }
    setMask(QRegion(m_outline(QRectF(rect())).toFillPolygon().toPolygon()));
}

void OverlayPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

void OverlayPanel::orderFrontRegardless() {
    // A window being mapped comes up on top already; one on screen may have been covered.
    if (isVisible()) {
        raise();
        return;
    }
    markAsOverlay(this);
    show();
}

void OverlayPanel::orderOut() {
    hide();
}

void OverlayPanel::paintEvent(QPaintEvent*) {
    if (!m_compositing || !m_outline)
        return;
    QPainter painter(this);
    paintShadow(painter);
}

// Rings of faint black, each a little wider than the outline, add up to a soft edge.
void OverlayPanel::paintShadow(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(contentsRect()).translated(0, shadowDrop);
    for (int spread = m_shadowMargin - shadowDrop; spread >= 1; --spread)
        painter.fillPath(m_outline(body.adjusted(-spread, -spread, spread, spread)),
                         QColor(0, 0, 0, shadowLayerAlpha));
}

bool OverlayPanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowDeactivate && onResignKey)
        onResignKey();
    return handled;
}

} // namespace tavrel
