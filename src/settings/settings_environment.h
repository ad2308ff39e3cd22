#pragma once

#include <QSet>
#include <QString>

namespace tavrel {

class APIKeyHealth;
class AppConfigurationModel;
class AuthManager;
class LoginItems;
class NotificationHub;
class SettingsStore;
class Shortcuts;
class Updater;

// The shared objects the settings window's views read, handed down from the window to every tab.
struct SettingsEnvironment {
    SettingsStore& userDefaults;
    Shortcuts& shortcuts;
    AppConfigurationModel& permissions;
    APIKeyHealth& keyHealth;
    LoginItems& loginItems;
    AuthManager& auth;
    // Where the shortcut recorder says that it records.
    NotificationHub& notifications;
    // The accounts that see the developer card.
    QSet<QString> developerAccountEmails;
    // None when this build has no update feed.
    Updater* updater = nullptr;
};

} // namespace tavrel
