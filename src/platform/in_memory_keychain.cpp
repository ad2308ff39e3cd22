#include "platform/in_memory_keychain.h"

namespace tavrel {

InMemoryKeychain& InMemoryKeychain::shared() {
    static InMemoryKeychain* keychain = new InMemoryKeychain;
    return *keychain;
}

KeychainLookup InMemoryKeychain::copy(const QString&, const QString& account) {
    std::lock_guard lock(m_lock);
    const auto found = m_items.constFind(account);
    if (found == m_items.constEnd())
        return {KeychainStatus::itemNotFound};
    return {KeychainStatus::success, *found};
}

KeychainStatus InMemoryKeychain::store(const QString&, const QString& account,
                                       const QByteArray& data) {
    std::lock_guard lock(m_lock);
    m_items.insert(account, data);
    return KeychainStatus::success;
}

KeychainStatus InMemoryKeychain::remove(const QString&, const QString& account) {
    std::lock_guard lock(m_lock);
    return m_items.remove(account) ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

KeychainStatus InMemoryKeychain::exists(const QString&, const QString& account) {
    std::lock_guard lock(m_lock);
    return m_items.contains(account) ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

KeychainStatus InMemoryKeychain::removeAll(const QString&) {
    std::lock_guard lock(m_lock);
    m_items.clear();
    return KeychainStatus::success;
}

} // namespace tavrel
