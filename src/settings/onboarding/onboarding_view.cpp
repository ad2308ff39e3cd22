#include "settings/onboarding/onboarding_view.h"

#include "core/log.h"
#include "core/settings_store.h"
#include "settings/app_configuration_model.h"
#include "settings/onboarding/onboarding_completion_view.h"
#include "settings/onboarding/onboarding_step_row.h"
#include "settings/permission_grants.h"
#include "settings/settings_environment.h"
#include "shortcuts/shortcuts.h"
#include "widgets/text_styles.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const Logger log("OnboardingView");

const QString onboardingKey = QStringLiteral("ui.hasCompletedOnboarding");

QLabel* secondaryLabel(const QString& text, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(textStyleFont(style, parent->font()));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

OnboardingView::OnboardingView(SettingsEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment) {
    setObjectName(QStringLiteral("onboarding"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(40, 32, 40, 32);
    stack->setSpacing(28);
    stack->setAlignment(Qt::AlignCenter);

    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setFixedSize(64, 64);
    header->addWidget(icon, 0, Qt::AlignHCenter);
    auto* welcome = new QLabel(QStringLiteral("Welcome to Tavrel"), this);
    welcome->setObjectName(QStringLiteral("welcome"));
    welcome->setFont(textStyleFont(TextStyle::title, font(), QFont::DemiBold));
    welcome->setAlignment(Qt::AlignCenter);
    header->addWidget(welcome);
    header->addWidget(secondaryLabel(QStringLiteral("Two quick steps and you'll be dictating."),
                                     TextStyle::subheadline, this));
    stack->addLayout(header);

    auto* steps = new QVBoxLayout;
    steps->setSpacing(10);
    for (OnboardingStep step : onboardingSteps) {
        auto* row = new OnboardingStepRow(step, this);
        row->setFixedWidth(440);
        connect(row, &OnboardingStepRow::actionTriggered, this,
                [this, step] { performStepAction(step); });
        steps->addWidget(row, 0, Qt::AlignHCenter);
        m_rows[step] = row;
    }
    stack->addLayout(steps);

    auto* footer =
        secondaryLabel(QStringLiteral("Once you're set up, Tavrel lives in your system tray."),
                       TextStyle::caption, this);
    footer->setObjectName(QStringLiteral("footer"));
    stack->addWidget(footer);

    AppConfigurationModel& model = m_environment.permissions;
    const auto onFlagChange = [this] {
        updateSteps();
        const bool both = m_environment.permissions.microphoneGranted() &&
                          m_environment.permissions.accessibilityGranted();
        if (std::exchange(m_bothGranted, both) != both)
            updateCompletionSheet();
    };
    connect(&model, &AppConfigurationModel::microphoneGrantedChanged, this, onFlagChange);
    connect(&model, &AppConfigurationModel::accessibilityGrantedChanged, this, onFlagChange);
    m_bothGranted = model.microphoneGranted() && model.accessibilityGranted();
    // A shortcut refused (or registered after all) while the sheet is up shows at once.
    connect(&m_environment.shortcuts.registrationState(), &ShortcutRegistrationState::changed, this,
            &OnboardingView::showCompletionTexts);
    updateSteps();
}

OnboardingStepState OnboardingView::stepState(OnboardingStep step) const {
    return tavrel::stepState(step, m_environment.permissions.microphoneGranted(),
                             m_environment.permissions.accessibilityGranted());
}

void OnboardingView::performStepAction(OnboardingStep step) {
    if (step == OnboardingStep::accessibility)
        grantAccessibility(m_environment.permissions);
    else
        grantMicrophone(m_environment.permissions, log);
}

void OnboardingView::updateCompletionSheet() {
    const bool show = m_environment.permissions.microphoneGranted() &&
                      m_environment.permissions.accessibilityGranted() &&
                      !m_environment.userDefaults.boolValue(onboardingKey, false);
    m_showCompletion = show;
    presentSheet(show);
}

// Continue does not close the sheet: the window replaces this view, and the sheet with it.
void OnboardingView::completeOnboarding() {
    m_environment.userDefaults.setValue(onboardingKey, true);
}

void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateCompletionSheet();
}

// The sheet is a window of its own: it goes with this view and comes back when it shows again.
void OnboardingView::hideEvent(QHideEvent* event) {
    if (m_sheet)
        m_sheet->hide();
    QWidget::hideEvent(event);
}

void OnboardingView::updateSteps() {
    for (auto [step, row] : m_rows)
        row->setState(stepState(step));
}

void OnboardingView::presentSheet(bool present) {
    if (!present) {
        if (m_sheet)
            m_sheet->hide();
        return;
    }
    if (!isVisible() || (m_sheet && m_sheet->isVisible()))
        return;
    if (!m_sheet) {
        m_sheet = new OnboardingCompletionView(this);
        connect(m_sheet, &OnboardingCompletionView::continueRequested, this,
                &OnboardingView::completeOnboarding);
    }
    showCompletionTexts();
    m_sheet->open();
}

void OnboardingView::showCompletionTexts() {
    if (!m_sheet)
        return;
    Shortcuts& shortcuts = m_environment.shortcuts;
    m_sheet->setTexts(completionTexts(shortcuts.toggleRecording().shortcut(),
                                      shortcuts.registrationState().problemText()));
}

} // namespace tavrel
