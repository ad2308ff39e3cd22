#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tavrel {

// Who a stored API key belongs to.
enum class APIKeyProvider { elevenLabs, mistral };

constexpr std::array<APIKeyProvider, 2> allAPIKeyProviders{APIKeyProvider::elevenLabs,
                                                           APIKeyProvider::mistral};

inline QString rawValue(APIKeyProvider provider) {
    return provider == APIKeyProvider::mistral ? QStringLiteral("mistral")
                                               : QStringLiteral("elevenLabs");
}

// Exactly the two raw values, case-sensitive.
inline std::optional<APIKeyProvider> apiKeyProviderFromRawValue(const QString& raw) {
    for (const APIKeyProvider provider : allAPIKeyProviders)
        if (rawValue(provider) == raw)
            return provider;
    return std::nullopt;
}

inline QString displayName(APIKeyProvider provider) {
    return provider == APIKeyProvider::mistral ? QStringLiteral("Mistral AI")
                                               : QStringLiteral("ElevenLabs");
}

inline QString keychainAccount(APIKeyProvider provider) {
    return provider == APIKeyProvider::mistral ? QStringLiteral("apiKey.mistral")
                                               : QStringLiteral("apiKey.11l");
}

} // namespace tavrel
