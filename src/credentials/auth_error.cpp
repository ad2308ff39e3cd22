#include "credentials/auth_error.h"

namespace tavrel {

AuthError AuthError::profileRequestFailed(int statusCode, const QString& message) {
    return AuthError(
        Kind::profileRequestFailed,
        QStringLiteral("Failed to load account details (%1): %2").arg(statusCode).arg(message),
        statusCode);
}

AuthError AuthError::temporarilyUnavailable(const QString& message) {
    return AuthError(Kind::temporarilyUnavailable, message);
}

AuthError AuthError::invalidResponse() {
    return AuthError(Kind::invalidResponse,
                     QStringLiteral("Unexpected OAuth response from server."));
}

AuthError AuthError::missingAuthorizationURL() {
    return AuthError(Kind::missingAuthorizationURL,
                     QStringLiteral("Server did not provide a Google authorization URL."));
}

AuthError AuthError::missingAuthToken() {
    return AuthError(Kind::missingAuthToken,
                     QStringLiteral("You must be signed in to load account details."));
}

} // namespace tavrel
