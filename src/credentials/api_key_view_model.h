#pragma once

#include "credentials/api_key_health.h"
#include "credentials/keychain.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <optional>

namespace tavrel {

// The model behind the key settings: which provider's key sheet is open, a token renewed after
// every change of a stored key (observers then re-read the keychain), and saving and deleting
// keys. Main thread only; notifies only on real changes. The keychain is written on its own
// worker thread; the token is renewed once the write is done.
class APIKeyViewModel : public QObject {
    Q_OBJECT

public:
    explicit APIKeyViewModel(APIKeyHealth& health = APIKeyHealth::shared(),
                             QObject* parent = nullptr);

    std::optional<APIKeyProvider> editingProvider() const { return m_editingProvider; }
    void setEditingProvider(std::optional<APIKeyProvider> provider);

    QUuid refreshToken() const { return m_refreshToken; }
    void setRefreshToken(const QUuid& token);

    const Keychain& keychain() const { return m_keychain; }

    // Closes the sheet, stores the trimmed key, then renews the token and re-checks the
    // provider. A blank key, or one that is not sendable, changes nothing at all.
    void save(const QString& typedKey, APIKeyProvider provider);
    // Removes the provider's key, renews the token and re-checks the provider (which ends idle).
    // The re-check runs once the keychain has answered, also when this model is gone by then.
    void deleteKey(APIKeyProvider provider);

Q_SIGNALS:
    void editingProviderChanged();
    void refreshTokenChanged();

private:
    // What follows a keychain write: a new token while this model lives, and the health check.
    std::function<void()> keychainChanged(APIKeyProvider provider);

    APIKeyHealth& m_health;
    Keychain m_keychain;
    std::optional<APIKeyProvider> m_editingProvider;
    QUuid m_refreshToken = QUuid::createUuid();
};

} // namespace tavrel
