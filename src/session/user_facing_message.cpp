#include "session/user_facing_message.h"

namespace tavrel {

namespace {

const QString fallbackMessage = QStringLiteral("Something went wrong");

QString genericDescription(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Error*>(&error))
        return ours->localizedDescription();
    return QString::fromUtf8(error.what());
}

} // namespace

QString networkErrorMessage(const NetworkError& error) {
    switch (error.code()) {
    case NetworkErrorCode::notConnectedToInternet:
        return QStringLiteral("No internet connection");
    case NetworkErrorCode::networkConnectionLost:
        return QStringLiteral("Network connection lost");
    case NetworkErrorCode::timedOut:
        return QStringLiteral("Request timed out, check your connection");
    case NetworkErrorCode::cannotFindHost:
    case NetworkErrorCode::dnsLookupFailed:
    case NetworkErrorCode::cannotConnectToHost:
        return QStringLiteral("Can't reach the transcription service");
    case NetworkErrorCode::secureConnectionFailed:
    case NetworkErrorCode::serverCertificateUntrusted:
    case NetworkErrorCode::serverCertificateHasBadDate:
    case NetworkErrorCode::serverCertificateNotYetValid:
    case NetworkErrorCode::serverCertificateHasUnknownRoot:
        return QStringLiteral("Secure connection failed");
    case NetworkErrorCode::internationalRoamingOff:
    case NetworkErrorCode::dataNotAllowed:
        return QStringLiteral("Network unavailable");
    default:
        return QStringLiteral("Network error: ") + error.localizedDescription();
    }
}

QString userFacingMessage(const std::exception& error) {
    if (const auto* network = dynamic_cast<const NetworkError*>(&error))
        return networkErrorMessage(*network);
    if (const auto* ours = dynamic_cast<const Error*>(&error)) {
        const QString own = ours->userFacingDescription();
        if (!own.isEmpty())
            return own;
    }
    const QString generic = genericDescription(error);
    return generic.isEmpty() ? fallbackMessage : generic;
}

QString userFacingMessage(const std::exception_ptr& error) {
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return userFacingMessage(caught);
    } catch (...) {
    }
    return fallbackMessage;
}

} // namespace tavrel
