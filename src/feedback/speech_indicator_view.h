#pragma once

#include "core/async/task.h"
#include "core/clock.h"
#include "feedback/animated_value.h"
#include "feedback/indicator_bubble_content.h"

#include <QRectF>
#include <functional>

class QPainter;

namespace tavrel {

// Which view draws a content.
enum class BubbleContentView {
    listeningWave,
    preparingWave,
    processingActivity,
    statusImage,
    statusText
};

BubbleContentView contentViewFor(const IndicatorBubbleContent& content);

// Room around the content view and the smallest frame it gets.
struct BubblePadding {
    double horizontal;
    double vertical;
    double minWidth;
    double minHeight;
};

BubblePadding paddingFor(const IndicatorBubbleContent& content);

// The bubble's content with its pop-in and its bounce. Values are read at the clock's now.
class SpeechIndicatorView {
public:
    // onNeedsDisplay runs when something changes outside of a call (the bounce springing back).
    SpeechIndicatorView(Clock& clock, std::function<void()> onNeedsDisplay);
    ~SpeechIndicatorView();
    SpeechIndicatorView(const SpeechIndicatorView&) = delete;
    SpeechIndicatorView& operator=(const SpeechIndicatorView&) = delete;

    // The view is shown: takes the values as they are and plays the appearance for them.
    void display(const IndicatorBubbleContent& content, bool shouldAnimateAppearance);
    // Later changes: a new appearance flag animates it, a new content key bounces the content.
    void update(const IndicatorBubbleContent& content, bool shouldAnimateAppearance);

    void animateAppearance(bool animate);
    void bounceContent();

    const IndicatorBubbleContent& content() const { return m_content; }
    double scale() const { return m_scale.value(m_clock.now()); }
    double opacity() const { return m_opacity.value(m_clock.now()); }
    double contentScale() const { return m_contentScale.value(m_clock.now()); }
    double displayedLevel() const { return m_level.value(m_clock.now()); }
    bool hasPendingBounce() const;
    // Some value is still moving.
    bool isAnimating() const;
    // The content is drawn from the clock (bars and dots) and needs regular redraws.
    bool followsTimeline() const;

    // The content frame inside bounds, before scaling.
    QRectF contentFrame(const QRectF& bounds) const;
    void paint(QPainter& painter, const QRectF& bounds) const;

private:
    void setContent(const IndicatorBubbleContent& content);
    QSizeF contentIdealSize() const;
    void paintContent(QPainter& painter, const QRectF& area) const;

    Clock& m_clock;
    std::function<void()> m_onNeedsDisplay;
    IndicatorBubbleContent m_content = IndicatorBubbleContent::status(QString());
    bool m_shouldAnimateAppearance = false;
    AnimatedValue m_scale{0.01};
    AnimatedValue m_opacity{0};
    AnimatedValue m_contentScale{1};
    AnimatedValue m_level{0};
    TaskHandle<void> m_contentBounceTask;
};

} // namespace tavrel
