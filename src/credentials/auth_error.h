#pragma once

#include "core/errors.h"

namespace tavrel {

// The sign-in client's failures, each with a text for the user.
class AuthError : public Error {
public:
    enum class Kind {
        profileRequestFailed,
        temporarilyUnavailable,
        invalidResponse,
        missingAuthorizationURL,
        missingAuthToken
    };

    static AuthError profileRequestFailed(int statusCode, const QString& message);
    static AuthError temporarilyUnavailable(const QString& message);
    static AuthError invalidResponse();
    static AuthError missingAuthorizationURL();
    static AuthError missingAuthToken();

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_statusCode; }
    QString userFacingDescription() const override { return localizedDescription(); }

private:
    AuthError(Kind kind, QString description, int statusCode = 0)
        : Error(std::move(description)), m_kind(kind), m_statusCode(statusCode) {}

    Kind m_kind;
    int m_statusCode;
};

} // namespace tavrel
