#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

namespace tavrel {

class SettingsStore;
class ShortcutRegistrationState;

// The tray icon that stands for the menu-bar extra "Tavrel": shown while "showMenuBarExtra"
// (default true) holds; its menu's Quit is the only way out of the application. Its tooltip
// tells when a global shortcut could not be registered.
class StatusItem : public QObject {
    Q_OBJECT

public:
    StatusItem(SettingsStore& userDefaults, const ShortcutRegistrationState& shortcutRegistration,
               std::function<void()> openSettings, QObject* parent = nullptr);

private:
    void updateVisibility();
    void updateToolTip();

    SettingsStore& m_userDefaults;
    const ShortcutRegistrationState& m_shortcutRegistration;
    QMenu m_menu;
    QSystemTrayIcon m_icon;
};

} // namespace tavrel
