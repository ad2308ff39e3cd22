#include "settings/text_insertion/context_paste_animation.h"

#include "core/errors.h"
#include "platform/motion_preference.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrel {

namespace {

using Cycle = ContextPasteAnimationCycle;

constexpr double changeSeconds = 0.6;
constexpr double restingOffset = -6;
constexpr int frameMs = 16;
constexpr int stackSpacing = 10;

} // namespace

ContextPasteAnimation::ContextPasteAnimation(Clock& clock, const MotionPreference& motion,
                                             QWidget* parent)
    : QWidget(parent), m_clock(clock), m_motion(motion) {
    setObjectName(QStringLiteral("contextPasteAnimation"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_frames.setInterval(frameMs);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        update();
        if (!isAnimating())
            m_frames.stop();
    });
}

ContextPasteAnimation::~ContextPasteAnimation() {
    stop();
}

const ContextPasteExample& ContextPasteAnimation::example() const {
    return Cycle::examples()[size_t(m_step.exampleIndex)];
}

QString ContextPasteAnimation::fieldText() const {
    const ContextPasteExample& shown = example();
    return m_step.phase == ContextPastePhase::pasted ? shown.beforeCursor + shown.inserted
                                                     : shown.beforeCursor;
}

QString ContextPasteAnimation::explanationText() const {
    return m_step.phase == ContextPastePhase::pasted ? example().explanation : QStringLiteral(" ");
}

bool ContextPasteAnimation::isAnimating() const {
    const Clock::Instant now = m_clock.now();
    return m_bubbleOpacity.isAnimating(now) || m_bubbleOffset.isAnimating(now) ||
           m_pastedOpacity.isAnimating(now) || m_exampleOpacity.isAnimating(now);
}

void ContextPasteAnimation::showEvent(QShowEvent* event) {
    start();
    QWidget::showEvent(event);
}

void ContextPasteAnimation::hideEvent(QHideEvent* event) {
    stop();
    QWidget::hideEvent(event);
}

void ContextPasteAnimation::start() {
    stop();
    m_shownAt = m_clock.now();
    m_step = {};
    m_cursorVisible = true;
    m_bubbleOpacity.set(0);
    m_bubbleOffset.set(m_motion.prefersReducedMotion() ? 0 : restingOffset);
    m_pastedOpacity.set(0);
    m_exampleOpacity.set(1);
    m_task = spawnMain([this](std::stop_token token) -> QCoro::Task<void> {
        // Shown and hidden again before the task's first turn: this may be gone.
        if (!token.stop_requested())
            co_await run(token);
    });
    update();
}

void ContextPasteAnimation::stop() {
    m_task.cancel();
    m_task = {};
    m_frames.stop();
}

Cycle::Duration ContextPasteAnimation::elapsed() const {
    return std::chrono::duration_cast<Cycle::Duration>(m_clock.now() - m_shownAt);
}

QCoro::Task<void> ContextPasteAnimation::run(std::stop_token token) {
    while (!token.stop_requested()) {
        const Cycle::Duration now = elapsed();
        try {
            co_await m_clock.sleep(Cycle::nextChangeAfter(now) - now, token);
        } catch (const CancellationError&) {
            co_return;
        }
        if (token.stop_requested())
            co_return;
        const Cycle::Duration then = elapsed();
        showState(Cycle::stepAt(then), Cycle::cursorVisibleAt(then));
    }
}

void ContextPasteAnimation::showState(const Cycle::Step& step, bool cursorVisible) {
    if (step != m_step)
        changeStep(step);
    m_cursorVisible = cursorVisible;
    update();
}

void ContextPasteAnimation::changeStep(const Cycle::Step& step) {
    // Read at every change, so the desktop's wish applies from the next one on.
    const bool reduceMotion = m_motion.prefersReducedMotion();
    const Clock::Instant now = m_clock.now();
    const auto change = [&](AnimatedValue& value, double target) {
        if (reduceMotion)
            value.set(target);
        else
            value.animate(target, AnimationCurve::easeInOut(changeSeconds), now);
    };
    const bool newExample = step.exampleIndex != m_step.exampleIndex;
    const bool dictating = step.phase == ContextPastePhase::dictating;
    m_step = step;
    change(m_bubbleOpacity, dictating ? 1 : 0);
    if (reduceMotion)
        m_bubbleOffset.set(0);
    else
        change(m_bubbleOffset, dictating ? 0 : restingOffset);
    if (newExample) {
        // The pasted text leaves with its example; the next example's text comes in.
        m_pastedOpacity.set(0);
        m_exampleOpacity.set(reduceMotion ? 1 : 0);
        change(m_exampleOpacity, 1);
    } else {
        change(m_pastedOpacity, step.phase == ContextPastePhase::pasted ? 1 : 0);
    }
    if (!reduceMotion)
        m_frames.start();
}

void ContextPasteAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int bubbleHeight = paintBubble(painter);
    const int fieldBottom = paintField(painter, bubbleHeight + stackSpacing);
    paintExplanation(painter, fieldBottom + stackSpacing);
}

int ContextPasteAnimation::paintBubble(QPainter& painter) {
    const SemanticColors colors(palette());
    const QFont callout = textStyleFont(TextStyle::callout, font());
    const QFontMetrics metrics(callout);
    const QString text = QStringLiteral("\u201C") + example().dictated + QStringLiteral("\u201D");
    const int symbolSide = metrics.height();
    const int contentHeight = std::max(symbolSide, metrics.height());
    const int bubbleHeight = contentHeight + 2 * 4;
    const int bubbleWidth = 10 + symbolSide + 6 + metrics.horizontalAdvance(text) + 10;
    const double opacity = bubbleOpacity();
    if (opacity <= 0)
        return bubbleHeight;
    painter.save();
    painter.setOpacity(opacity);
    painter.translate(0, bubbleOffset());
    const QRectF capsule(0, 0, bubbleWidth, bubbleHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(colors.accent, 0.15));
    painter.drawRoundedRect(capsule, bubbleHeight / 2.0, bubbleHeight / 2.0);
    const QPixmap mic = Symbols::pixmap(QStringLiteral("mic.fill"), colors.primary, symbolSide,
                                        devicePixelRatioF());
    painter.drawPixmap(10, (bubbleHeight - symbolSide) / 2, mic);
    painter.setFont(callout);
    painter.setPen(colors.primary);
    painter.drawText(QRectF(10 + symbolSide + 6, 4, bubbleWidth, contentHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
    return bubbleHeight;
}

int ContextPasteAnimation::paintField(QPainter& painter, int top) {
    const SemanticColors colors(palette());
    const QFont body = textStyleFont(TextStyle::body, font());
    const QFontMetrics metrics(body);
    constexpr int cursorWidth = 2;
    constexpr int cursorHeight = 16;
    const int lineHeight = std::max(metrics.height(), cursorHeight);
    const QRectF frame(0, top, width(), lineHeight + 2 * 8);
    QPainterPath shape;
    shape.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(shape, palette().color(QPalette::Base));
    painter.setPen(QPen(withOpacity(colors.secondary, 0.3), 1));
    painter.drawPath(shape);

    const ContextPasteExample& shown = example();
    const Clock::Instant now = m_clock.now();
    const double textRoom = frame.width() - 2 * 10 - cursorWidth;
    const QString before = metrics.elidedText(shown.beforeCursor, Qt::ElideRight, int(textRoom));
    const int beforeWidth = metrics.horizontalAdvance(before);
    const bool pasted = m_step.phase == ContextPastePhase::pasted;
    const QString inserted =
        pasted ? metrics.elidedText(shown.inserted, Qt::ElideRight, int(textRoom) - beforeWidth)
               : QString();
    const int insertedWidth = metrics.horizontalAdvance(inserted);
    const QRectF line(frame.left() + 10, frame.top() + 8, textRoom, lineHeight);

    painter.save();
    painter.setFont(body);
    painter.setOpacity(m_exampleOpacity.value(now));
    painter.setPen(colors.primary);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, before);
    if (pasted) {
        painter.setOpacity(m_pastedOpacity.value(now));
        const QRectF highlight(line.left() + beforeWidth, line.top(), insertedWidth, lineHeight);
        painter.fillRect(highlight, withOpacity(colors.accent, 0.25));
        painter.drawText(highlight, Qt::AlignLeft | Qt::AlignVCenter, inserted);
    }
    painter.restore();

    if (m_cursorVisible) {
        const double x = line.left() + beforeWidth + insertedWidth;
        painter.fillRect(
            QRectF(x, line.center().y() - cursorHeight / 2.0, cursorWidth, cursorHeight),
            colors.accent);
    }
    return int(frame.bottom());
}

void ContextPasteAnimation::paintExplanation(QPainter& painter, int top) {
    const SemanticColors colors(palette());
    const QFont caption = textStyleFont(TextStyle::caption, font());
    const QFontMetrics metrics(caption);
    painter.save();
    painter.setFont(caption);
    painter.setPen(colors.secondary);
    if (m_step.phase == ContextPastePhase::pasted)
        painter.setOpacity(m_pastedOpacity.value(m_clock.now()));
    painter.drawText(QRectF(0, top, width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(explanationText(), Qt::ElideRight, width()));
    painter.restore();
}

} // namespace tavrel
