#include "feedback/indicator_panel_controller.h"

#include "feedback/indicator_bubble_sizing.h"
#include "feedback/indicator_screen.h"
#include "feedback/overlay_panel.h"

#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrel {

IndicatorPanelController::IndicatorPanelController(Clock& clock, const ActiveWindowLocator& locator,
                                                   CompositingManager& compositing)
    : m_clock(clock), m_locator(locator), m_indicatorController(clock, compositing) {}

IndicatorPanelController::~IndicatorPanelController() {
    cancelDelayedHide();
}

void IndicatorPanelController::showPreparing() {
    m_indicatorController.showPreparing();
    present(std::nullopt);
}

void IndicatorPanelController::showListening() {
    m_indicatorController.showListening(0);
    present(std::nullopt);
}

void IndicatorPanelController::updateLevel(float level) {
    double clamped = std::isnan(level) ? 0.0 : double(level);
    clamped = std::min(std::max(clamped, 0.0), 1.0);
    m_indicatorController.showListening(clamped);
}

void IndicatorPanelController::showStatus(const QString& message,
                                          std::optional<double> hideDelaySeconds) {
    m_indicatorController.showStatus(message);
    present(hideDelaySeconds);
}

void IndicatorPanelController::hide() {
    cancelDelayedHide();
    m_indicatorController.panel().orderOut();
}

bool IndicatorPanelController::hasPendingHide() const {
    return m_delayedHideTask.isValid() && !m_delayedHideTask.isCancelled() &&
           !m_delayedHideTask.isFinished();
}

void IndicatorPanelController::cancelDelayedHide() {
    m_delayedHideTask.cancel();
    m_delayedHideTask = {};
}

void IndicatorPanelController::present(std::optional<double> hideDelaySeconds) {
    cancelDelayedHide();
    OverlayPanel& panel = m_indicatorController.panel();
    const bool wasVisible = panel.isVisible();
    IndicatorViewModel& model = m_indicatorController.viewModel();
    model.setShouldAnimateAppearance(!wasVisible);
    const auto visibleFrame = mainScreenVisibleFrame(m_locator);
    const QRectF frame = bubbleFrame(
        model.bubbleContent(), visibleFrame ? std::optional<QRectF>(*visibleFrame) : std::nullopt);
    m_indicatorController.setPanelFrame(frame, wasVisible);
    panel.setWindowOpacity(1.0);
    panel.setAllowsKey(false);
    panel.setIgnoresMouseEvents(true);
    panel.orderFrontRegardless();
    if (!hideDelaySeconds)
        return;
    // A delay that is no number or lies in the past hides on the next turn; a huge one never.
    constexpr double longestDelay = 1e9;
    const double seconds =
        std::isnan(*hideDelaySeconds) ? 0.0 : std::clamp(*hideDelaySeconds, 0.0, longestDelay);
    const auto delay =
        std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
    QPointer<OverlayPanel> target(&panel);
    Clock& clock = m_clock;
    m_delayedHideTask =
        spawnMain([target, delay, &clock](std::stop_token token) -> QCoro::Task<void> {
            // Cancelled before it started: the clock may be gone with its owner.
            if (token.stop_requested())
                co_return;
            co_await clock.sleep(delay, token);
            if (token.stop_requested() || !target)
                co_return;
            target->orderOut();
        });
}

} // namespace tavrel
