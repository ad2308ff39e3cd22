#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavrel {

// The account as the settings show it, from the back end's "users/me" reply.
struct AccountProfile {
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;

    bool operator==(const AccountProfile&) const = default;

    // Reads the reply; throws Error when a known key holds something other than text.
    static AccountProfile fromProfileReply(const QByteArray& body);
};

// The login address in a reply of "auth/google/login": one of its JSON fields, else the whole
// body as text; nothing when neither gives an address.
std::optional<QString> loginAddressText(const QByteArray& body);

// The "detail" of a JSON error body, else the body as trimmed text; nothing when not UTF-8.
std::optional<QString> serverErrorDetail(const QByteArray& body);

} // namespace tavrel
