#pragma once

#include "credentials/provider_api_hosts.h"

#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>

class QThreadPool;

namespace tavrel {

class APIKeyHealth;
class ApplicationIcons;
class AppConfigurationModel;
class AuthManager;
class Clock;
class CuePreviewPlaying;
class HttpClient;
class LoginItems;
class MotionPreference;
class NotificationHub;
class SettingsStore;
class SqliteDatabase;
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
    // The key editor's live check goes through this client to these hosts.
    HttpClient& urlSession;
    ProviderAPIHosts providerHosts;
    Clock& clock;
    const MotionPreference& motion;
    // Opens an address in the default browser.
    std::function<void(const QUrl&)> openURL;
    // The accounts that see the developer card and the erase-all section.
    QSet<QString> developerAccountEmails;
    // Plays the Sounds tab's previews without waiting for the sound server.
    CuePreviewPlaying& cuePreviews;
    // None when this build has no update feed.
    Updater* updater = nullptr;
    // Opens the paste context inspector, or raises it when it is open already.
    std::function<void()> openInspector = {};
    // The local model store that holds the paste history (none: no history to show). Opening it
    // may be slow: the views ask for it off the main thread only.
    std::function<SqliteDatabase&()> localModelStore = {};
    // Icons of the applications in the paste history; none: every row shows our own stand-in.
    ApplicationIcons* applicationIcons = nullptr;
    // Where the views read the store and the icons. Its owner keeps it, the store and the icons
    // past every window and waits for it before those go, so a view never waits for a read.
    QThreadPool& storeReads;
};

} // namespace tavrel
