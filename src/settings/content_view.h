#pragma once

#include "settings/tabs.h"

#include <QWidget>

class QVBoxLayout;

namespace tavrel {

class OnboardingView;
class PermissionRefreshSchedule;
class TabsView;
struct SettingsEnvironment;

// The settings window's content: onboarding while "ui.hasCompletedOnboarding" is false, the
// tabs otherwise, switching at once whenever the setting changes. It also keeps the permission
// flags current while shown.
class ContentView : public QWidget {
    Q_OBJECT

public:
    ContentView(SettingsEnvironment& environment, Tabs initialTab, QWidget* parent = nullptr);

    // Exactly one of the two exists at a time.
    OnboardingView* onboardingView() const { return m_onboarding; }
    TabsView* tabsView() const { return m_tabs; }
    PermissionRefreshSchedule* refreshSchedule() const { return m_refreshSchedule; }

private:
    void showCurrentView();

    SettingsEnvironment& m_environment;
    Tabs m_initialTab;
    QVBoxLayout* m_layout;
    OnboardingView* m_onboarding = nullptr;
    TabsView* m_tabs = nullptr;
    PermissionRefreshSchedule* m_refreshSchedule;
};

} // namespace tavrel
