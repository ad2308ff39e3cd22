#pragma once

#include "platform/keychain_services.h"

#include <QHash>
#include <mutex>

namespace tavrel {

// The keychain of test runs: one table from account to value that every keychain user of the
// process shares. The service is not part of the key. Lives as long as the process.
class InMemoryKeychain final : public KeychainServices {
public:
    static InMemoryKeychain& shared();

    KeychainLookup copy(const QString& service, const QString& account) override;
    KeychainStatus store(const QString& service, const QString& account,
                         const QByteArray& data) override;
    KeychainStatus remove(const QString& service, const QString& account) override;
    KeychainStatus exists(const QString& service, const QString& account) override;
    KeychainStatus removeAll(const QString& service) override;

private:
    std::mutex m_lock;
    QHash<QString, QByteArray> m_items;
};

} // namespace tavrel
