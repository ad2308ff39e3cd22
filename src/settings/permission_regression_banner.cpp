#include "settings/permission_regression_banner.h"

#include "core/log.h"
#include "core/settings_store.h"
#include "settings/app_configuration_model.h"
#include "settings/permission_grants.h"
#include "settings/permission_regression_row.h"
#include "widgets/layout_metrics.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const Logger log("PermissionRegressionBanner");

const QString onboardingKey = QStringLiteral("ui.hasCompletedOnboarding");

} // namespace

PermissionRegressionBanner::PermissionRegressionBanner(AppConfigurationModel& configuration,
                                                       SettingsStore& userDefaults, QWidget* parent)
    : QWidget(parent), m_configuration(configuration), m_userDefaults(userDefaults),
      m_stack(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("permissionRegressionBanner"));
    m_stack->setSpacing(8);
    connect(&configuration, &AppConfigurationModel::microphoneGrantedChanged, this,
            &PermissionRegressionBanner::rebuildRows);
    connect(&configuration, &AppConfigurationModel::accessibilityGrantedChanged, this,
            &PermissionRegressionBanner::rebuildRows);
    connect(&userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == onboardingKey)
            rebuildRows();
    });
    rebuildRows();
}

QList<PermissionRegressionRow*> PermissionRegressionBanner::rows() const {
    QList<PermissionRegressionRow*> shown;
    for (auto* row : {m_microphoneRow, m_accessibilityRow}) {
        if (row)
            shown << row;
    }
    return shown;
}

void PermissionRegressionBanner::grantMicrophone() {
    tavrel::grantMicrophone(m_configuration, log);
}

void PermissionRegressionBanner::grantAccessibility() {
    tavrel::grantAccessibility(m_configuration);
}

void PermissionRegressionBanner::rebuildRows() {
    const bool onboarded = m_userDefaults.boolValue(onboardingKey, false);
    const bool showMicrophone = onboarded && !m_configuration.microphoneGranted();
    const bool showAccessibility = onboarded && !m_configuration.accessibilityGranted();
    if (showMicrophone && !m_microphoneRow) {
        m_microphoneRow = new PermissionRegressionRow(
            QStringLiteral("microphone.slash"), QStringLiteral("Microphone access is off"),
            QStringLiteral("Tavrel can't record without microphone access."),
            QStringLiteral("Grant microphone"), this);
        m_microphoneRow->setObjectName(QStringLiteral("microphoneRegression"));
        connect(m_microphoneRow, &PermissionRegressionRow::actionTriggered, this,
                &PermissionRegressionBanner::grantMicrophone);
        m_stack->insertWidget(0, m_microphoneRow);
        reveal(m_microphoneRow);
    } else if (!showMicrophone && m_microphoneRow) {
        dismiss(std::exchange(m_microphoneRow, nullptr));
    }
    if (showAccessibility && !m_accessibilityRow) {
        m_accessibilityRow = new PermissionRegressionRow(
            QStringLiteral("accessibility"), QStringLiteral("Accessibility access is off"),
            QStringLiteral(
                "Tavrel needs accessibility access to paste transcriptions into other apps."),
            QStringLiteral("Grant accessibility"), this);
        m_accessibilityRow->setObjectName(QStringLiteral("accessibilityRegression"));
        connect(m_accessibilityRow, &PermissionRegressionRow::actionTriggered, this,
                &PermissionRegressionBanner::grantAccessibility);
        m_stack->addWidget(m_accessibilityRow);
        reveal(m_accessibilityRow);
    } else if (!showAccessibility && m_accessibilityRow) {
        dismiss(std::exchange(m_accessibilityRow, nullptr));
    }
    m_stack->setContentsMargins(defaultPadding, rows().isEmpty() ? 0 : 12, defaultPadding, 0);
    setVisible(!rows().isEmpty() || m_dismissing > 0);
}

// Rows grow in and shrink away over 0.2 s, ease-in-out.
QPropertyAnimation* PermissionRegressionBanner::animateHeight(QWidget* row, int from, int to) {
    auto* animation = new QPropertyAnimation(row, "maximumHeight", row);
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

// Only changes while the window is on screen animate.
void PermissionRegressionBanner::reveal(QWidget* row) {
    if (!window()->isVisible())
        return;
    auto* animation = animateHeight(row, 0, row->sizeHint().height());
    connect(animation, &QPropertyAnimation::finished, row,
            [row] { row->setMaximumHeight(QWIDGETSIZE_MAX); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PermissionRegressionBanner::dismiss(QWidget* row) {
    if (!window()->isVisible()) {
        delete row;
        return;
    }
    ++m_dismissing;
    row->setEnabled(false);
    auto* animation = animateHeight(row, row->height(), 0);
    connect(animation, &QPropertyAnimation::finished, this, [this, row] {
        row->deleteLater();
        --m_dismissing;
        setVisible(!rows().isEmpty() || m_dismissing > 0);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tavrel
