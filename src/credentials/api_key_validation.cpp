#include "credentials/api_key_validation.h"

#include "core/async/async_slot.h"
#include "core/unicode_text.h"
#include "credentials/keychain.h"
#include "credentials/stored_api_key.h"

#include <QThreadPool>

namespace tavrel {

namespace {

constexpr auto keyCheckTimeout = std::chrono::seconds(10);

APIKeyValidation classify(const HttpResponse& response) {
    const int status = response.statusCode;
    if (status >= 200 && status <= 299)
        return APIKeyValidation::valid;
    if (status == 401 || status == 403) {
        // A key that may not list models or read the user is still a working key.
        if (QString::fromUtf8(response.body).contains(QStringLiteral("missing_permissions")))
            return APIKeyValidation::valid;
        return APIKeyValidation::invalid;
    }
    return APIKeyValidation::unknown;
}

} // namespace

QUrl keyCheckURL(APIKeyProvider provider, const ProviderAPIHosts& hosts) {
    return hosts.endpoint(provider, provider == APIKeyProvider::mistral
                                        ? QStringLiteral("/v1/models")
                                        : QStringLiteral("/v1/user"));
}

QCoro::Task<APIKeyValidation> validateAPIKey(QString key, APIKeyProvider provider,
                                             HttpClient& client, ProviderAPIHosts hosts,
                                             std::stop_token token) {
    // It would add headers of its own: the provider never sees it.
    if (!isSendableAPIKey(key))
        co_return APIKeyValidation::invalid;
    HttpRequest request;
    request.url = keyCheckURL(provider, hosts);
    request.timeout = keyCheckTimeout;
    if (provider == APIKeyProvider::mistral)
        request.headers = {{"Authorization", "Bearer " + key.toUtf8()}};
    else
        request.headers = {{"xi-api-key", key.toUtf8()}};
    try {
        co_return classify(co_await client.send(request, token));
    } catch (...) {
        co_return APIKeyValidation::unknown;
    }
}

QCoro::Task<APIKeyValidationState> validateStoredAPIKey(APIKeyProvider provider, HttpClient& client,
                                                        ProviderAPIHosts hosts,
                                                        std::stop_token token) {
    // The Secret Service may be slow to answer: read the key on a worker thread.
    auto stored = AsyncSlot<std::optional<QString>>::create();
    QThreadPool::globalInstance()->start([stored, account = keychainAccount(provider)] {
        stored->complete(Keychain().get(account));
    });
    // Trimmed as a transcription sends it: another tool may have stored a line break after it.
    const QString key =
        trimmedWhitespaceAndNewlines((co_await stored->wait(token)).value_or(QString()));
    if (key.isEmpty())
        co_return APIKeyValidationState::idle();
    co_return APIKeyValidationState::done(
        co_await validateAPIKey(key, provider, client, std::move(hosts), token));
}

} // namespace tavrel
