#include "credentials/api_key_view_model.h"

#include "core/unicode_text.h"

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
    if (key.isEmpty())
        return;
    m_keychain.set(key, keychainAccount(provider));
    setRefreshToken(QUuid::createUuid());
    m_health.check(provider);
    setEditingProvider(std::nullopt);
}

void APIKeyViewModel::deleteKey(APIKeyProvider provider) {
    m_keychain.remove(keychainAccount(provider));
    setRefreshToken(QUuid::createUuid());
    m_health.check(provider);
}

} // namespace tavrel
