#pragma once

#include "core/async/task.h"
#include "core/clock.h"
#include "feedback/animated_value.h"
#include "settings/text_insertion/context_paste_animation_cycle.h"

#include <QTimer>
#include <QWidget>

namespace tavrel {

class MotionPreference;

// The looping demonstration of smart paste formatting: a mock field with a blinking cursor, a
// speech bubble with what was said, then the adapted text in the field and the rule applied.
// It runs while shown, from the first example each time it is shown again. With reduced motion
// asked for, changes show at once and the bubble does not move.
class ContextPasteAnimation : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 104;

    ContextPasteAnimation(Clock& clock, const MotionPreference& motion, QWidget* parent = nullptr);
    ~ContextPasteAnimation() override;

    int exampleIndex() const { return m_step.exampleIndex; }
    ContextPastePhase phase() const { return m_step.phase; }
    bool cursorVisible() const { return m_cursorVisible; }
    const ContextPasteExample& example() const;
    // What the field shows: the text before the cursor, and the inserted text once pasted.
    QString fieldText() const;
    // The rule applied once pasted; a single space before.
    QString explanationText() const;
    double bubbleOpacity() const { return m_bubbleOpacity.value(m_clock.now()); }
    // Points down from the bubble's resting place: 0 while dictating, -6 otherwise.
    double bubbleOffset() const { return m_bubbleOffset.value(m_clock.now()); }
    bool isAnimating() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void start();
    void stop();
    QCoro::Task<void> run(std::stop_token token);
    void showState(const ContextPasteAnimationCycle::Step& step, bool cursorVisible);
    void changeStep(const ContextPasteAnimationCycle::Step& step);
    ContextPasteAnimationCycle::Duration elapsed() const;
    int paintBubble(QPainter& painter);
    int paintField(QPainter& painter, int top);
    void paintExplanation(QPainter& painter, int top);

    Clock& m_clock;
    const MotionPreference& m_motion;
    ContextPasteAnimationCycle::Step m_step;
    bool m_cursorVisible = true;
    AnimatedValue m_bubbleOpacity{0};
    AnimatedValue m_bubbleOffset{-6};
    AnimatedValue m_pastedOpacity{0};
    AnimatedValue m_exampleOpacity{1};
    Clock::Instant m_shownAt{};
    TaskHandle<void> m_task;
    QTimer m_frames;
};

} // namespace tavrel
