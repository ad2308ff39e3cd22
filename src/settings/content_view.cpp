#include "settings/content_view.h"

#include "core/settings_store.h"
#include "settings/onboarding/onboarding_view.h"
#include "settings/permission_refresh_schedule.h"
#include "settings/settings_environment.h"
#include "settings/tabs_view.h"

#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString onboardingKey = QStringLiteral("ui.hasCompletedOnboarding");

constexpr int onboardingMinimumHeight = 550;
constexpr int onboardingMaximumHeight = 560;

} // namespace

ContentView::ContentView(SettingsEnvironment& environment, Tabs initialTab, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_initialTab(initialTab),
      m_layout(new QVBoxLayout(this)),
      m_refreshSchedule(new PermissionRefreshSchedule(environment.permissions, this)) {
    setObjectName(QStringLiteral("content"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&environment.userDefaults, &SettingsStore::valueChanged, this,
            [this](const QString& key) {
                if (key == onboardingKey)
                    showCurrentView();
            });
    showCurrentView();
}

void ContentView::showCurrentView() {
    const bool completed = m_environment.userDefaults.boolValue(onboardingKey, false);
    if (completed ? m_tabs != nullptr : m_onboarding != nullptr)
        return;
    // The old view may be running the click that changed the setting: delete it later.
    for (QWidget* old : {static_cast<QWidget*>(std::exchange(m_onboarding, nullptr)),
                         static_cast<QWidget*>(std::exchange(m_tabs, nullptr))}) {
        if (!old)
            continue;
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    if (completed) {
        m_tabs = new TabsView(m_environment, m_initialTab, {}, this);
        m_layout->addWidget(m_tabs);
    } else {
        m_onboarding = new OnboardingView(m_environment, this);
        m_onboarding->setMinimumHeight(onboardingMinimumHeight);
        m_onboarding->setMaximumHeight(onboardingMaximumHeight);
        m_layout->addWidget(m_onboarding, 0, Qt::AlignCenter);
    }
    m_refreshSchedule->setPollsWhileGranted(!completed);
}

} // namespace tavrel
