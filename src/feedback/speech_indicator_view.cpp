#include "feedback/speech_indicator_view.h"

#include "feedback/listening_wave_view.h"
#include "feedback/preparing_wave_view.h"
#include "feedback/processing_activity_view.h"
#include "feedback/status_image_view.h"
#include "feedback/status_text_view.h"

#include <QPainter>
#include <algorithm>
#include <chrono>

namespace tavrel {

namespace {

using namespace std::chrono_literals;

double seconds(Clock::Instant instant) {
    return std::chrono::duration<double>(instant).count();
}

} // namespace

BubbleContentView contentViewFor(const IndicatorBubbleContent& content) {
    switch (content.kind()) {
    case IndicatorBubbleContent::Kind::listening:
        return BubbleContentView::listeningWave;
    case IndicatorBubbleContent::Kind::preparing:
        return BubbleContentView::preparingWave;
    case IndicatorBubbleContent::Kind::status:
        break;
    }
    if (statusKey(content.message()) == QLatin1String("processing"))
        return BubbleContentView::processingActivity;
    if (statusSymbol(content.message()))
        return BubbleContentView::statusImage;
    return BubbleContentView::statusText;
}

BubblePadding paddingFor(const IndicatorBubbleContent& content) {
    if (contentViewFor(content) == BubbleContentView::statusText)
        return {12, 8, 120, 34};
    return {9, 0, 54, 21};
}

SpeechIndicatorView::SpeechIndicatorView(Clock& clock, std::function<void()> onNeedsDisplay)
    : m_clock(clock), m_onNeedsDisplay(std::move(onNeedsDisplay)) {}

SpeechIndicatorView::~SpeechIndicatorView() {
    m_contentBounceTask.cancel();
}

void SpeechIndicatorView::display(const IndicatorBubbleContent& content,
                                  bool shouldAnimateAppearance) {
    setContent(content);
    m_shouldAnimateAppearance = shouldAnimateAppearance;
    animateAppearance(shouldAnimateAppearance);
}

void SpeechIndicatorView::update(const IndicatorBubbleContent& content,
                                 bool shouldAnimateAppearance) {
    const bool keyChanged = content.changeKey() != m_content.changeKey();
    setContent(content);
    if (shouldAnimateAppearance != m_shouldAnimateAppearance) {
        m_shouldAnimateAppearance = shouldAnimateAppearance;
        animateAppearance(shouldAnimateAppearance);
    }
    if (keyChanged)
        bounceContent();
}

void SpeechIndicatorView::setContent(const IndicatorBubbleContent& content) {
    const bool wasListening = m_content.kind() == IndicatorBubbleContent::Kind::listening;
    if (content.kind() == IndicatorBubbleContent::Kind::listening) {
        if (wasListening && content.level() != m_level.target())
            m_level.animate(content.level(), AnimationCurve::easeOut(0.08), m_clock.now());
        else if (!wasListening)
            m_level.set(content.level());
    }
    m_content = content;
}

void SpeechIndicatorView::animateAppearance(bool animate) {
    if (!animate) {
        m_scale.set(1);
        m_opacity.set(1);
        return;
    }
    m_scale.set(0.94);
    m_opacity.set(0);
    const auto spring = AnimationCurve::spring(0.26, 0.9);
    m_scale.animate(1, spring, m_clock.now());
    m_opacity.animate(1, spring, m_clock.now());
}

void SpeechIndicatorView::bounceContent() {
    if (m_shouldAnimateAppearance)
        return;
    m_contentBounceTask.cancel();
    m_contentBounceTask = {};
    m_contentScale.set(1);
    if (m_content.kind() != IndicatorBubbleContent::Kind::listening) {
        m_contentScale.animate(1, AnimationCurve::standard(), m_clock.now());
        return;
    }
    m_contentScale.animate(0.97, AnimationCurve::easeOut(0.08), m_clock.now());
    Clock& clock = m_clock;
    m_contentBounceTask = spawnMain([this, &clock](std::stop_token token) -> QCoro::Task<void> {
        if (token.stop_requested())
            co_return;
        co_await clock.sleep(75ms, token);
        if (token.stop_requested())
            co_return;
        m_contentScale.animate(1, AnimationCurve::spring(0.24, 0.92), clock.now());
        if (m_onNeedsDisplay)
            m_onNeedsDisplay();
    });
}

bool SpeechIndicatorView::hasPendingBounce() const {
    return m_contentBounceTask.isValid() && !m_contentBounceTask.isFinished() &&
           !m_contentBounceTask.isCancelled();
}

bool SpeechIndicatorView::isAnimating() const {
    const auto now = m_clock.now();
    return m_scale.isAnimating(now) || m_opacity.isAnimating(now) ||
           m_contentScale.isAnimating(now) || m_level.isAnimating(now);
}

bool SpeechIndicatorView::followsTimeline() const {
    const BubbleContentView view = contentViewFor(m_content);
    return view == BubbleContentView::preparingWave ||
           view == BubbleContentView::processingActivity;
}

QSizeF SpeechIndicatorView::contentIdealSize() const {
    switch (contentViewFor(m_content)) {
    case BubbleContentView::listeningWave:
        return ListeningWaveView::forBubble(displayedLevel()).idealSize();
    case BubbleContentView::preparingWave:
        return PreparingWaveView{}.idealSize();
    case BubbleContentView::processingActivity:
        return ProcessingActivityView{}.idealSize();
    case BubbleContentView::statusImage:
        return StatusImageView{*statusSymbol(m_content.message()), m_content.message()}.idealSize();
    case BubbleContentView::statusText:
        return StatusTextView{m_content.message()}.idealSize();
    }
    return {};
}

QRectF SpeechIndicatorView::contentFrame(const QRectF& bounds) const {
    const BubblePadding padding = paddingFor(m_content);
    const QSizeF ideal = contentIdealSize();
    const QSizeF size(std::max(ideal.width() + 2 * padding.horizontal, padding.minWidth),
                      std::max(ideal.height() + 2 * padding.vertical, padding.minHeight));
    QRectF frame(QPointF(0, 0), size);
    frame.moveCenter(bounds.center());
    return frame;
}

void SpeechIndicatorView::paintContent(QPainter& painter, const QRectF& area) const {
    const double t = seconds(m_clock.now());
    switch (contentViewFor(m_content)) {
    case BubbleContentView::listeningWave:
        ListeningWaveView::forBubble(displayedLevel()).paint(painter, area);
        break;
    case BubbleContentView::preparingWave:
        PreparingWaveView{}.paint(painter, area, t);
        break;
    case BubbleContentView::processingActivity:
        ProcessingActivityView{}.paint(painter, area, t);
        break;
    case BubbleContentView::statusImage:
        StatusImageView{*statusSymbol(m_content.message()), m_content.message()}.paint(painter,
                                                                                       area);
        break;
    case BubbleContentView::statusText:
        StatusTextView{m_content.message()}.paint(painter, area);
        break;
    }
}

void SpeechIndicatorView::paint(QPainter& painter, const QRectF& bounds) const {
    const QRectF frame = contentFrame(bounds);
    const double factor = scale() * contentScale();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * std::clamp(opacity(), 0.0, 1.0));
    // Scaled about the frame's top centre.
    const QPointF anchor(frame.center().x(), frame.top());
    painter.translate(anchor);
    painter.scale(factor, factor);
    painter.translate(-anchor);
    paintContent(painter, frame);
    painter.restore();
}

} // namespace tavrel
