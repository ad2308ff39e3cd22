#include "feedback/indicator_bubble_panel_controller.h"

#include "feedback/indicator_bubble_sizing.h"
#include "feedback/indicator_bubble_view.h"
#include "feedback/overlay_panel.h"

#include <QVBoxLayout>
#include <chrono>
#include <cmath>

namespace tavrel {

namespace {

constexpr double bubbleCornerRadius = 18;
constexpr double frameAnimationSeconds = 0.24;

QRect pixelFrame(const QRectF& frame) {
    return QRect(int(std::lround(frame.x())), int(std::lround(frame.y())),
                 int(std::ceil(frame.width())), int(std::ceil(frame.height())));
}

int mix(int from, int to, double progress) {
    return int(std::lround(from + (to - from) * progress));
}

} // namespace

IndicatorBubblePanelController::IndicatorBubblePanelController(Clock& clock,
                                                               CompositingManager& compositing)
    : m_clock(clock), m_panel(std::make_unique<OverlayPanel>(
                          pixelFrame(QRectF({}, compactBubbleSize)).size(), compositing)),
      m_frameCurve(AnimationCurve::cubicBezier(0.2, 0.8, 0.2, 1.0, frameAnimationSeconds)) {
    m_bubbleView = new IndicatorBubbleView(m_viewModel, bubbleCornerRadius, clock, m_panel.get());
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bubbleView);
    m_panel->setOutline(
        [](const QRectF& bounds) { return bubbleOutline(bounds, bubbleCornerRadius); });
    m_frameTimer.setInterval(16);
    connect(&m_frameTimer, &QTimer::timeout, this,
            &IndicatorBubblePanelController::stepFrameAnimation);
}

IndicatorBubblePanelController::~IndicatorBubblePanelController() = default;

void IndicatorBubblePanelController::showPreparing() {
    m_viewModel.setBubbleContent(IndicatorBubbleContent::preparing());
}

void IndicatorBubblePanelController::showListening(double level) {
    m_viewModel.setBubbleContent(IndicatorBubbleContent::listening(level));
}

void IndicatorBubblePanelController::showStatus(const QString& message) {
    m_viewModel.setBubbleContent(IndicatorBubbleContent::status(message));
}

void IndicatorBubblePanelController::setPanelFrame(const QRectF& frame, bool animated) {
    const QRect target = pixelFrame(frame);
    if (!animated) {
        m_frameAnimation.reset();
        m_frameTimer.stop();
        m_panel->setFrame(target);
        return;
    }
    m_frameAnimation = FrameAnimation{m_panel->frame(), target, m_clock.now()};
    m_frameTimer.start();
}

std::optional<QRect> IndicatorBubblePanelController::frameAnimationTarget() const {
    if (!m_frameAnimation)
        return std::nullopt;
    return m_frameAnimation->to;
}

void IndicatorBubblePanelController::stepFrameAnimation() {
    if (!m_frameAnimation) {
        m_frameTimer.stop();
        return;
    }
    const double elapsed =
        std::chrono::duration<double>(m_clock.now() - m_frameAnimation->start).count();
    const double p = m_frameCurve.progress(elapsed);
    const QRect& from = m_frameAnimation->from;
    const QRect& to = m_frameAnimation->to;
    m_panel->setFrame(QRect(mix(from.x(), to.x(), p), mix(from.y(), to.y(), p),
                            mix(from.width(), to.width(), p), mix(from.height(), to.height(), p)));
    if (elapsed >= m_frameCurve.duration()) {
        m_frameAnimation.reset();
        m_frameTimer.stop();
    }
}

} // namespace tavrel
