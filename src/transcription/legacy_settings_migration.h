#pragma once

namespace tavrel {

class SettingsStore;

// Rewrites a provider value left by a retired model to its successor's; other values stay.
void migrateLegacyProviderSetting(SettingsStore& userDefaults);
// Moves values of retired keys to their successors (unless those hold a non-empty value) and
// removes the retired keys. A retired key that holds neither text nor a number stays.
void migrateLegacyTranscriptionKeys(SettingsStore& userDefaults);

} // namespace tavrel
