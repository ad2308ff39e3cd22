#pragma once

#include "settings/onboarding/onboarding_step.h"

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace tavrel {

class ProminentButton;

// One onboarding step: its state icon, title and description, and while active the grant
// button.
class OnboardingStepRow : public QWidget {
    Q_OBJECT

public:
    using State = OnboardingStepState;

    explicit OnboardingStepRow(OnboardingStep step, QWidget* parent = nullptr);

    OnboardingStep step() const { return m_step; }
    State state() const { return m_state; }
    void setState(State state);
    ProminentButton* button() const { return m_button; }
    // Only the active step shows its grant button.
    bool showsButton() const;

Q_SIGNALS:
    // The grant button was pressed.
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyState();

    OnboardingStep m_step;
    State m_state = State::pending;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_description;
    QWidget* m_buttonBox;
    ProminentButton* m_button;
    QVariantAnimation* m_stateAnimation;
    qreal m_activeness = 0;
};

} // namespace tavrel
