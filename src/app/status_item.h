#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

namespace tavrel {

class SettingsStore;
class ShortcutRegistrationState;
class StatusMenu;
class Updater;

// The tray icon that stands for the menu-bar extra "Tavrel": shown while "showMenuBarExtra"
// (default true) holds; its menu's Quit is the only way out of the application. Its tooltip
// tells when a global shortcut could not be registered.
class StatusItem : public QObject {
    Q_OBJECT

public:
    // updater: none when this build has no update feed.
    StatusItem(SettingsStore& userDefaults, const ShortcutRegistrationState& shortcutRegistration,
               Updater* updater, std::function<void()> openSettings, QObject* parent = nullptr);
    ~StatusItem() override;

private:
    void updateVisibility();
    void updateToolTip();

    SettingsStore& m_userDefaults;
    const ShortcutRegistrationState& m_shortcutRegistration;
    std::unique_ptr<StatusMenu> m_menu;
    QSystemTrayIcon m_icon;
};

} // namespace tavrel
