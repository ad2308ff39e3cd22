#pragma once

#include "core/async/task.h"
#include "credentials/api_key_validation.h"

#include <QObject>
#include <map>

namespace tavrel {

// The one observable record of each provider's key state. Main thread only. Only the latest
// check of a provider writes its final state.
class APIKeyHealth : public QObject {
    Q_OBJECT

public:
    explicit APIKeyHealth(HttpClient& client, ProviderAPIHosts hosts = {},
                          QObject* parent = nullptr);
    ~APIKeyHealth() override;

    // Checks with the shared HTTP client against the providers' public hosts.
    static APIKeyHealth& shared();

    // A provider without an entry has not been checked since the start.
    const std::map<APIKeyProvider, APIKeyValidationState>& states() const { return m_states; }
    std::optional<APIKeyValidationState> state(APIKeyProvider provider) const;
    // True when some provider's key was tested and rejected.
    bool hasRejectedKey() const;

    // Cancels the provider's running check, marks it checking and tests its stored key.
    // Returns at once.
    void check(APIKeyProvider provider);

Q_SIGNALS:
    void statesChanged();

private:
    void setState(APIKeyProvider provider, APIKeyValidationState state);

    HttpClient& m_client;
    ProviderAPIHosts m_hosts;
    std::map<APIKeyProvider, APIKeyValidationState> m_states;
    std::map<APIKeyProvider, TaskHandle<void>> m_checks;
};

} // namespace tavrel
