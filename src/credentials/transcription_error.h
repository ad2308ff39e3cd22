#pragma once

#include "core/errors.h"
#include "credentials/api_key_provider.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavrel {

// The failure of a transcription request or of reading its API key, with the one-line text the
// indicator shows.
class TranscriptionError : public Error {
public:
    enum class Kind { missingAPIKey, invalidResponse, requestFailed, unsendableAPIKey };

    static TranscriptionError missingAPIKey(APIKeyProvider provider);
    static TranscriptionError invalidResponse(APIKeyProvider provider);
    static TranscriptionError requestFailed(APIKeyProvider provider, int statusCode,
                                            std::optional<QString> message);
    // The stored key holds characters that no HTTP header may carry.
    static TranscriptionError unsendableAPIKey(APIKeyProvider provider);

    Kind kind() const { return m_kind; }
    APIKeyProvider provider() const { return m_provider; }
    // Only for requestFailed.
    int statusCode() const { return m_statusCode; }
    const std::optional<QString>& message() const { return m_message; }

    QString userFacingDescription() const override { return localizedDescription(); }

private:
    TranscriptionError(Kind kind, APIKeyProvider provider, int statusCode,
                       std::optional<QString> message);

    Kind m_kind;
    APIKeyProvider m_provider;
    int m_statusCode = 0;
    std::optional<QString> m_message;
};

// A short human-readable message from a provider's error reply body, at most 200 characters:
// the first text under "message", "detail", "error" or "msg" of a JSON object or array, else the
// body's own trimmed text, with the key in use (sentKey) masked wherever the provider repeats
// it. Never fails.
std::optional<QString> serverMessage(const QByteArray& body, const QString& sentKey = {});

} // namespace tavrel
