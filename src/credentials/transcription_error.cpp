#include "credentials/transcription_error.h"

#include "core/unicode_text.h"
#include "credentials/masked_secret.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrel {

namespace {

constexpr qsizetype maximumMessageLength = 200;

QString describe(TranscriptionError::Kind kind, APIKeyProvider provider, int status,
                 const std::optional<QString>& message) {
    const QString name = displayName(provider);
    const QString code = QString::number(status);
    switch (kind) {
    case TranscriptionError::Kind::missingAPIKey:
        return QStringLiteral("Missing ") + name + QStringLiteral(" API key");
    case TranscriptionError::Kind::invalidResponse:
        return QStringLiteral("Unexpected response from ") + name;
    case TranscriptionError::Kind::unsendableAPIKey:
        return name + QStringLiteral(" API key holds invisible characters, set it again");
    case TranscriptionError::Kind::requestFailed:
        break;
    }
    if (status == 429)
        return name + QStringLiteral(" rate limit reached, try again shortly");
    if (status == 401)
        return message ? name + QStringLiteral(" rejected the API key: ") + *message
                       : QStringLiteral("Invalid ") + name + QStringLiteral(" API key");
    if (status >= 500)
        return name + QStringLiteral(" is unavailable (") + code + QStringLiteral(")");
    if (message)
        return name + QStringLiteral(" request failed (") + code + QStringLiteral("): ") + *message;
    return name + QStringLiteral(" request failed (") + code + QStringLiteral(")");
}

std::optional<QString> nonEmptyTrimmed(const QString& text) {
    const QString trimmed = trimmedWhitespaceAndNewlines(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> search(const QJsonValue& value) {
    if (value.isString())
        return nonEmptyTrimmed(value.toString());
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            if (auto found = search(element))
                return found;
        return std::nullopt;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (const char* key : {"message", "detail", "error", "msg"}) {
            const auto entry = object.constFind(QLatin1String(key));
            if (entry == object.constEnd())
                continue;
            if (auto found = search(*entry))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

TranscriptionError::TranscriptionError(Kind kind, APIKeyProvider provider, int statusCode,
                                       std::optional<QString> message)
    : Error(describe(kind, provider, statusCode, message)), m_kind(kind), m_provider(provider),
      m_statusCode(statusCode), m_message(std::move(message)) {}

TranscriptionError TranscriptionError::missingAPIKey(APIKeyProvider provider) {
    return {Kind::missingAPIKey, provider, 0, std::nullopt};
}

TranscriptionError TranscriptionError::invalidResponse(APIKeyProvider provider) {
    return {Kind::invalidResponse, provider, 0, std::nullopt};
}

TranscriptionError TranscriptionError::requestFailed(APIKeyProvider provider, int statusCode,
                                                     std::optional<QString> message) {
    return {Kind::requestFailed, provider, statusCode, std::move(message)};
}

TranscriptionError TranscriptionError::unsendableAPIKey(APIKeyProvider provider) {
    return {Kind::unsendableAPIKey, provider, 0, std::nullopt};
}

std::optional<QString> serverMessage(const QByteArray& body, const QString& sentKey) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    std::optional<QString> found;
    if (error.error == QJsonParseError::NoError && (document.isObject() || document.isArray()))
        found = document.isObject() ? search(document.object()) : search(document.array());
    if (!found)
        found = nonEmptyTrimmed(QString::fromUtf8(body));
    if (!found)
        return std::nullopt;
    // Masked before the cut, so that no end of the key survives it.
    return leftCharacters(maskedSecret(*found, sentKey), maximumMessageLength);
}

} // namespace tavrel
