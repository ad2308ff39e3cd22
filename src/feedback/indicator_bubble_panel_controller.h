#pragma once

#include "core/clock.h"
#include "feedback/animation_curve.h"
#include "feedback/indicator_view_model.h"

#include <QObject>
#include <QRect>
#include <QTimer>
#include <memory>
#include <optional>

namespace tavrel {

class CompositingManager;
class IndicatorBubbleView;
class OverlayPanel;

// The bubble's window and the model its view reads; sizes and moves the window.
class IndicatorBubblePanelController final : public QObject {
    Q_OBJECT

public:
    IndicatorBubblePanelController(Clock& clock, CompositingManager& compositing);
    ~IndicatorBubblePanelController() override;

    OverlayPanel& panel() const { return *m_panel; }
    IndicatorViewModel& viewModel() { return m_viewModel; }
    IndicatorBubbleView& bubbleView() const { return *m_bubbleView; }

    void showPreparing();
    void showListening(double level = 0);
    void showStatus(const QString& message);

    // At once, or moving there over 0.24 s with a fast start and a soft landing.
    void setPanelFrame(const QRectF& frame, bool animated);
    // Where a running frame animation ends.
    std::optional<QRect> frameAnimationTarget() const;
    // Moves the panel to where the running frame animation stands now.
    void stepFrameAnimation();

private:
    struct FrameAnimation {
        QRect from;
        QRect to;
        Clock::Instant start;
    };

    Clock& m_clock;
    IndicatorViewModel m_viewModel;
    std::unique_ptr<OverlayPanel> m_panel;
    IndicatorBubbleView* m_bubbleView;
    AnimationCurve m_frameCurve;
    std::optional<FrameAnimation> m_frameAnimation;
    QTimer m_frameTimer;
};

} // namespace tavrel
