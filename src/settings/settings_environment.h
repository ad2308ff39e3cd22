#pragma once

namespace tavrel {

class APIKeyHealth;
class AppConfigurationModel;
class SettingsStore;
class Shortcuts;

// The shared objects the settings window's views read, handed down from the window to every tab.
struct SettingsEnvironment {
    SettingsStore& userDefaults;
    Shortcuts& shortcuts;
    AppConfigurationModel& permissions;
    APIKeyHealth& keyHealth;
};

} // namespace tavrel
