#include "credentials/api_key_view_model.h"

#include "core/unicode_text.h"
#include "credentials/keychain_queue.h"
#include "credentials/stored_api_key.h"

#include <QPointer>

namespace tavrel {

APIKeyViewModel::APIKeyViewModel(APIKeyHealth& health, QObject* parent)
    : QObject(parent), m_health(health) {}

void APIKeyViewModel::setEditingProvider(std::optional<APIKeyProvider> provider) {
    if (provider == m_editingProvider)
        return;
    m_editingProvider = provider;
    Q_EMIT editingProviderChanged();
}

void APIKeyViewModel::setRefreshToken(const QUuid& token) {
    if (token == m_refreshToken)
        return;
    m_refreshToken = token;
    Q_EMIT refreshTokenChanged();
}

void APIKeyViewModel::save(const QString& typedKey, APIKeyProvider provider) {
    const QString key = trimmedWhitespaceAndNewlines(typedKey);
    if (key.isEmpty() || !isSendableAPIKey(key))
        return;
    setEditingProvider(std::nullopt);
    // The write may wait on a locked keyring: the sheet closes now, the views re-read once the
    // key is stored.
    runOnKeychainQueue(
        &m_health,
        [keychain = m_keychain, key, account = keychainAccount(provider)] {
            keychain.set(key, account);
        },
        keychainChanged(provider));
}

void APIKeyViewModel::deleteKey(APIKeyProvider provider) {
    runOnKeychainQueue(
        &m_health,
        [keychain = m_keychain, account = keychainAccount(provider)] { keychain.remove(account); },
        keychainChanged(provider));
}

std::function<void()> APIKeyViewModel::keychainChanged(APIKeyProvider provider) {
    // The health check outlives the view model: a tab closed while the keyring still asks for
    // its password must not leave the old verdict (and the sidebar's badge) in place.
    return [model = QPointer(this), health = &m_health, provider] {
        if (model)
            model->setRefreshToken(QUuid::createUuid());
        health->check(provider);
    };
}

} // namespace tavrel
