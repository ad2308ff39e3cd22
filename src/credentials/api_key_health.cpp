#include "credentials/api_key_health.h"

namespace tavrel {

APIKeyHealth::APIKeyHealth(HttpClient& client, ProviderAPIHosts hosts, QObject* parent)
    : QObject(parent), m_client(client), m_hosts(std::move(hosts)) {}

APIKeyHealth::~APIKeyHealth() {
    for (const auto& [provider, check] : m_checks)
        check.cancel();
}

APIKeyHealth& APIKeyHealth::shared() {
    static APIKeyHealth* health = new APIKeyHealth(HttpClient::shared());
    return *health;
}

std::optional<APIKeyValidationState> APIKeyHealth::state(APIKeyProvider provider) const {
    const auto found = m_states.find(provider);
    if (found == m_states.end())
        return std::nullopt;
    return found->second;
}

bool APIKeyHealth::hasRejectedKey() const {
    for (const auto& [provider, state] : m_states)
        if (state.validation() == APIKeyValidation::invalid)
            return true;
    return false;
}

void APIKeyHealth::check(APIKeyProvider provider) {
    if (const auto running = m_checks.find(provider); running != m_checks.end())
        running->second.cancel();
    setState(provider, APIKeyValidationState::checking());
    // The task touches this object only while not cancelled; the destructor cancels it.
    m_checks[provider] = spawnMain([this, provider, client = &m_client,
                                    hosts = m_hosts](std::stop_token token) -> QCoro::Task<void> {
        const APIKeyValidationState result =
            co_await validateStoredAPIKey(provider, *client, hosts, token);
        // A cancelled check never overwrites the state of a later one.
        if (!token.stop_requested())
            setState(provider, result);
    });
}

void APIKeyHealth::setState(APIKeyProvider provider, APIKeyValidationState state) {
    m_states.insert_or_assign(provider, state);
    Q_EMIT statesChanged();
}

} // namespace tavrel
