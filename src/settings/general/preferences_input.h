#pragma once

#include "platform/launch_at_login_service.h"
#include "widgets/section_box.h"

#include <optional>

class QCheckBox;
class QMessageBox;

namespace tavrel {

class SettingsStore;

// The "Preferences" card: launch at login, written at once through the login-item service. A
// failed change puts the toggle back and says why.
class PreferencesInput : public SectionBoxWithTitle {
    Q_OBJECT

public:
    PreferencesInput(SettingsStore& userDefaults, LaunchAtLoginService service,
                     QWidget* parent = nullptr);

    QCheckBox* toggle() const { return m_toggle; }
    // The alert of the last failed change while it shows.
    QMessageBox* alert() const { return m_alert; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    void setLaunchAtLogin(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void mirrorStatus();
    void showToggle();
    void showAlert();

    SettingsStore* m_userDefaults;
    LaunchAtLoginService m_service;
    QCheckBox* m_toggle;
    QMessageBox* m_alert = nullptr;
    std::optional<QString> m_errorMessage;
};

} // namespace tavrel
