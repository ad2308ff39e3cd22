#pragma once

#include <QString>
#include <exception>
#include <string>

namespace tavrel {

// Base of every failure that can reach the user: it carries the text the indicator shows.
class Error : public std::exception {
public:
    explicit Error(QString description = {}) : m_description(std::move(description)) {}

    // The generic description every error has (may be empty).
    virtual QString localizedDescription() const { return m_description; }
    // A text written for the user; absent for errors that have none of their own.
    virtual QString userFacingDescription() const { return {}; }

    const char* what() const noexcept override;

private:
    QString m_description;
    mutable std::string m_what;
};

// Thrown at an await point when the task's stop token has been triggered.
class CancellationError : public Error {
public:
    CancellationError() : Error(QStringLiteral("cancelled")) {}
};

// The error codes of the network layer; the values mirror the URL error codes the rest of the
// system was written against, so error texts and retry rules keep one table.
enum class NetworkErrorCode {
    unknown = -1,
    cancelled = -999,
    badURL = -1000,
    timedOut = -1001,
    unsupportedURL = -1002,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,
    dnsLookupFailed = -1006,
    httpTooManyRedirects = -1007,
    notConnectedToInternet = -1009,
    badServerResponse = -1011,
    internationalRoamingOff = -1018,
    dataNotAllowed = -1020,
    secureConnectionFailed = -1200,
    serverCertificateHasBadDate = -1201,
    serverCertificateUntrusted = -1202,
    serverCertificateHasUnknownRoot = -1203,
    serverCertificateNotYetValid = -1204,
};

class NetworkError : public Error {
public:
    NetworkError(NetworkErrorCode code, QString description)
        : Error(std::move(description)), m_code(code) {}

    NetworkErrorCode code() const { return m_code; }

private:
    NetworkErrorCode m_code;
};

} // namespace tavrel
