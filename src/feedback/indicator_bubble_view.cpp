#include "feedback/indicator_bubble_view.h"

#include "feedback/indicator_view_model.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tavrel {

namespace {

// Animations redraw at display rate; the bars and dots need no more than 30 frames a second.
constexpr int animationFrameMs = 16;
constexpr int timelineFrameMs = 33;

} // namespace

QPainterPath bubbleOutline(const QRectF& bounds, double cornerRadius) {
    const double radius = std::min({cornerRadius, bounds.width() / 2, bounds.height() / 2});
    QPainterPath outline;
    outline.addRoundedRect(bounds, radius, radius);
    return outline;
}

IndicatorBubbleView::IndicatorBubbleView(IndicatorViewModel& viewModel, double cornerRadius,
                                         Clock& clock, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_cornerRadius(cornerRadius),
      m_speech(clock, [this] { refresh(); }) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(&viewModel, &IndicatorViewModel::bubbleContentChanged, this,
            &IndicatorBubbleView::scheduleSync);
    connect(&viewModel, &IndicatorViewModel::shouldAnimateAppearanceChanged, this,
            &IndicatorBubbleView::scheduleSync);
    connect(&m_frameTimer, &QTimer::timeout, this, &IndicatorBubbleView::refresh);
}

void IndicatorBubbleView::scheduleSync() {
    // Changes made together (a content and the appearance flag of one presentation) are seen
    // together, as one update.
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(this, &IndicatorBubbleView::syncWithModel, Qt::QueuedConnection);
}

void IndicatorBubbleView::syncWithModel() {
    m_syncScheduled = false;
    m_speech.update(m_viewModel.bubbleContent(), m_viewModel.shouldAnimateAppearance());
    refresh();
}

void IndicatorBubbleView::refresh() {
    update();
    if (!isVisible()) {
        m_frameTimer.stop();
        return;
    }
    if (m_speech.isAnimating() || m_speech.hasPendingBounce())
        m_frameTimer.start(animationFrameMs);
    else if (m_speech.followsTimeline())
        m_frameTimer.start(timelineFrameMs);
    else
        m_frameTimer.stop();
}

void IndicatorBubbleView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_syncScheduled = false;
    m_speech.display(m_viewModel.bubbleContent(), m_viewModel.shouldAnimateAppearance());
    refresh();
}

void IndicatorBubbleView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_frameTimer.stop();
}

void IndicatorBubbleView::paintBubble(QPainter& painter, const QRectF& bounds) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min({m_cornerRadius, bounds.width() / 2, bounds.height() / 2});
    painter.fillPath(bubbleOutline(bounds, m_cornerRadius), Qt::black);
    // A 1-point rim drawn inside the edge.
    const QRectF rim = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    const double rimRadius = std::max(0.0, radius - 0.5);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rim, rimRadius, rimRadius);
    painter.restore();
    m_speech.paint(painter, bounds);
}

void IndicatorBubbleView::paintEvent(QPaintEvent*) {
    // The window was cleared to transparent before; its shadow may lie below the corners.
    QPainter painter(this);
    paintBubble(painter, QRectF(rect()));
}

} // namespace tavrel
