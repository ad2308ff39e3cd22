#pragma once

#include "platform/keychain_services.h"

namespace tavrel {

// Keychain items in the desktop's Secret Service (libsecret). One schema whose items are found
// by the "service" and "account" attributes alone, so `secret-tool store ... service <s>
// account <a>` provisions an item Tavrel reads. Never prompts: a locked item or keyring fails
// with interactionNotAllowed and asks the desktop, in the background, to unlock it.
class SecretServiceKeychain final : public KeychainServices {
public:
    KeychainLookup copy(const QString& service, const QString& account) override;
    KeychainStatus store(const QString& service, const QString& account,
                         const QByteArray& data) override;
    KeychainStatus remove(const QString& service, const QString& account) override;
    KeychainStatus exists(const QString& service, const QString& account) override;
    KeychainStatus removeAll(const QString& service) override;
};

} // namespace tavrel
