#pragma once

#include <QWidget>

class QPropertyAnimation;
class QVBoxLayout;

namespace tavrel {

class AppConfigurationModel;
class PermissionRegressionRow;
class SettingsStore;

// Above every tab: one red row per permission lost after onboarding, each with its grant
// button. Empty until onboarding is complete and while both permissions are granted.
class PermissionRegressionBanner : public QWidget {
    Q_OBJECT

public:
    PermissionRegressionBanner(AppConfigurationModel& configuration, SettingsStore& userDefaults,
                               QWidget* parent = nullptr);

    PermissionRegressionRow* microphoneRow() const { return m_microphoneRow; }
    PermissionRegressionRow* accessibilityRow() const { return m_accessibilityRow; }
    // Rows shown, top to bottom.
    QList<PermissionRegressionRow*> rows() const;

    void grantMicrophone();
    void grantAccessibility();

private:
    void rebuildRows();
    QPropertyAnimation* animateHeight(QWidget* row, int from, int to);
    void reveal(QWidget* row);
    void dismiss(QWidget* row);

    AppConfigurationModel& m_configuration;
    SettingsStore& m_userDefaults;
    QVBoxLayout* m_stack;
    PermissionRegressionRow* m_microphoneRow = nullptr;
    PermissionRegressionRow* m_accessibilityRow = nullptr;
    // Rows still shrinking away.
    int m_dismissing = 0;
};

} // namespace tavrel
