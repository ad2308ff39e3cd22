#pragma once

#include "core/async/task.h"
#include "core/clock.h"
#include "feedback/indicator_bubble_panel_controller.h"
#include "platform/active_window_locator.h"
#include "session/ports/indicator_presenting.h"

#include <QObject>

namespace tavrel {

class CompositingManager;

// The floating indicator of the dictation session, with its delayed hide. Main thread only.
class IndicatorPanelController final : public QObject, public IndicatorPresenting {
    Q_OBJECT

public:
    IndicatorPanelController(Clock& clock, const ActiveWindowLocator& locator,
                             CompositingManager& compositing);
    ~IndicatorPanelController() override;

    void showPreparing() override;
    void showListening() override;
    void updateLevel(float level) override;
    void showStatus(const QString& message, std::optional<double> hideDelaySeconds) override;
    void hide() override;

    IndicatorBubblePanelController& indicatorController() { return m_indicatorController; }
    bool hasPendingHide() const;

private:
    void present(std::optional<double> hideDelaySeconds);
    void cancelDelayedHide();

    Clock& m_clock;
    const ActiveWindowLocator& m_locator;
    IndicatorBubblePanelController m_indicatorController;
    TaskHandle<void> m_delayedHideTask;
};

} // namespace tavrel
