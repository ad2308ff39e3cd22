#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavrel {

// Names and numbers: src/platform/README.md.
// Result codes of the keychain, numbered like the system keychain codes the rest of Tavrel was
// written against, so log lines keep one meaning.
enum class KeychainStatus : int {
    success = 0,
    userCanceled = -128,
    notAvailable = -25291,
    itemNotFound = -25300,
    interactionNotAllowed = -25308,
    internalError = -26276,
};

struct KeychainLookup {
    KeychainStatus status = KeychainStatus::itemNotFound;
    // The stored bytes, present only with success.
    std::optional<QByteArray> data{};
};

// Generic-password items named by service and account. Operations are synchronous, callable
// from any thread, and never ask the user anything: an item that would need an unlock prompt
// reports interactionNotAllowed.
class KeychainServices {
public:
    virtual ~KeychainServices() = default;

    virtual KeychainLookup copy(const QString& service, const QString& account) = 0;
    // Replaces an existing item in place: the old value stays when storing fails.
    virtual KeychainStatus store(const QString& service, const QString& account,
                                 const QByteArray& data) = 0;
    virtual KeychainStatus remove(const QString& service, const QString& account) = 0;
    // success when the item exists (its value is never read), itemNotFound when it does not.
    virtual KeychainStatus exists(const QString& service, const QString& account) = 0;
    virtual KeychainStatus removeAll(const QString& service) = 0;

    // The desktop's Secret Service.
    static KeychainServices& system();
};

} // namespace tavrel
