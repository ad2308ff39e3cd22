#pragma once

namespace tavrel {

class APIKeyHealth;
class SettingsStore;

// Puts the application back into its first-launch state: every keychain item of the service is
// deleted (off the main thread), then both providers' keys are re-checked; every stored setting
// is removed at once (registered defaults stay). Values running objects hold stay until the next
// start.
void eraseAllLocalData(SettingsStore& userDefaults, APIKeyHealth& keyHealth);

} // namespace tavrel
