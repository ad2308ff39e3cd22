#include "settings/account/local_data_eraser.h"

#include "core/settings_store.h"
#include "credentials/api_key_health.h"
#include "credentials/keychain.h"
#include "credentials/keychain_queue.h"

namespace tavrel {

void eraseAllLocalData(SettingsStore& userDefaults, APIKeyHealth& keyHealth) {
    runOnKeychainQueue(
        &keyHealth, [] { Keychain().deleteAll(); },
        [health = &keyHealth] {
            // After the wipe, so both checks find no key and settle idle.
            for (const APIKeyProvider provider : allAPIKeyProviders)
                health->check(provider);
        });
    userDefaults.removeAll();
}

} // namespace tavrel
