#pragma once

#include "credentials/api_key_provider.h"
#include "credentials/provider_api_hosts.h"
#include "platform/http_client.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>
#include <stop_token>

namespace tavrel {

// The outcome of one key test.
enum class APIKeyValidation {
    valid,   // the provider accepted the key
    invalid, // the provider rejected it
    unknown, // no verdict: network failure, unexpected reply
};

// What is known of a provider's key: done (with a validation), idle (nothing to test) or
// checking (a test runs).
class APIKeyValidationState {
public:
    enum class Kind { done, idle, checking };

    static APIKeyValidationState done(APIKeyValidation validation) {
        return {Kind::done, validation};
    }
    static APIKeyValidationState idle() { return {Kind::idle, std::nullopt}; }
    static APIKeyValidationState checking() { return {Kind::checking, std::nullopt}; }

    Kind kind() const { return m_kind; }
    // Present only when done.
    std::optional<APIKeyValidation> validation() const { return m_validation; }

    bool operator==(const APIKeyValidationState&) const = default;

private:
    APIKeyValidationState(Kind kind, std::optional<APIKeyValidation> validation)
        : m_kind(kind), m_validation(validation) {}

    Kind m_kind;
    std::optional<APIKeyValidation> m_validation;
};

// The address of the provider's key test: "/v1/user" at ElevenLabs, "/v1/models" at Mistral AI.
QUrl keyCheckURL(APIKeyProvider provider, const ProviderAPIHosts& hosts = {});

// Tests key (sent exactly as given) against the provider. Never fails: any failure, a
// cancellation included, is unknown. A key that is not sendable (isSendableAPIKey) is invalid
// and never sent.
QCoro::Task<APIKeyValidation> validateAPIKey(QString key, APIKeyProvider provider,
                                             HttpClient& client, ProviderAPIHosts hosts = {},
                                             std::stop_token token = {});

// Tests the provider's stored key (read off the main thread), trimmed: idle when none, or only
// white space, is stored.
QCoro::Task<APIKeyValidationState> validateStoredAPIKey(APIKeyProvider provider, HttpClient& client,
                                                        ProviderAPIHosts hosts = {},
                                                        std::stop_token token = {});

} // namespace tavrel
