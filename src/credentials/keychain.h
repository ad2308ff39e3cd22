#pragma once

#include "platform/keychain_services.h"

#include <QString>
#include <optional>

namespace tavrel {

// The user's three credentials (both API keys and the back end's token) as generic-password
// items of one service. Operations are synchronous, callable from any thread, and never report
// an error: failures are logged and look like an absent value, false or no effect.
class Keychain {
public:
    static inline const QString defaultService = QStringLiteral("fr.tavrel.vivazid");

    // The keychain every user builds afresh: the shared in-memory table under tests, the
    // desktop's Secret Service otherwise.
    Keychain();
    explicit Keychain(KeychainServices& backend, QString service = defaultService);

    const QString& service() const { return m_service; }

    std::optional<QString> get(const QString& account) const;
    // Stores value exactly as given, replacing any earlier value.
    void set(const QString& value, const QString& account) const;
    void remove(const QString& account) const;
    bool contains(const QString& account) const;
    // Removes every item of the service.
    void deleteAll() const;

private:
    KeychainServices* m_backend;
    QString m_service;
};

// One named item: the sign-in client's token store.
struct KeychainStore {
    QString key;
    Keychain keychain;
};

} // namespace tavrel
