#include "credentials/keychain.h"

#include "core/log.h"
#include "core/test_mode.h"
#include "platform/in_memory_keychain.h"

#include <QStringDecoder>

namespace tavrel {

namespace {

const Logger log("APIKeyDefaultsStore");

KeychainServices& defaultBackend() {
    if (isRunningUnderTests())
        return InMemoryKeychain::shared();
    return KeychainServices::system();
}

bool isSilent(KeychainStatus status) {
    return status == KeychainStatus::success || status == KeychainStatus::itemNotFound;
}

// Names and numbers: src/platform/README.md.
QString code(KeychainStatus status) {
    return QString::number(int(status));
}

void logFailure(const char* operation, const QString& account, KeychainStatus status) {
    log.error(QStringLiteral("Keychain %1 failed for %2: %3")
                  .arg(QLatin1String(operation), privateText(account), code(status)));
}

std::optional<QString> decodeUtf8(const QByteArray& data) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

Keychain::Keychain() : Keychain(defaultBackend()) {}

Keychain::Keychain(KeychainServices& backend, QString service)
    : m_backend(&backend), m_service(std::move(service)) {}

std::optional<QString> Keychain::get(const QString& account) const {
    const KeychainLookup lookup = m_backend->copy(m_service, account);
    if (lookup.status == KeychainStatus::success)
        return lookup.data ? decodeUtf8(*lookup.data) : std::nullopt;
    if (lookup.status != KeychainStatus::itemNotFound)
        logFailure("get", account, lookup.status);
    return std::nullopt;
}

void Keychain::set(const QString& value, const QString& account) const {
    const KeychainStatus status = m_backend->store(m_service, account, value.toUtf8());
    if (status != KeychainStatus::success)
        logFailure("set", account, status);
}

void Keychain::remove(const QString& account) const {
    const KeychainStatus status = m_backend->remove(m_service, account);
    if (!isSilent(status))
        logFailure("delete", account, status);
}

bool Keychain::contains(const QString& account) const {
    const KeychainStatus status = m_backend->exists(m_service, account);
    if (!isSilent(status))
        logFailure("contains", account, status);
    return status == KeychainStatus::success;
}

void Keychain::deleteAll() const {
    const KeychainStatus status = m_backend->removeAll(m_service);
    if (!isSilent(status))
        log.error(QStringLiteral("Keychain deleteAll failed: %1").arg(code(status)));
}

} // namespace tavrel
