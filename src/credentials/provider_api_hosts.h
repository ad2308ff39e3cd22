#pragma once

#include "credentials/api_key_provider.h"

#include <QUrl>

namespace tavrel {

// Where each provider's API lives. Tests point both at a local imitation.
struct ProviderAPIHosts {
    QUrl elevenLabs = QUrl(QStringLiteral("https://api.elevenlabs.io"));
    QUrl mistral = QUrl(QStringLiteral("https://api.mistral.ai"));

    QUrl host(APIKeyProvider provider) const {
        return provider == APIKeyProvider::mistral ? mistral : elevenLabs;
    }
    // The host with an absolute path ("/v1/...") put after it.
    QUrl endpoint(APIKeyProvider provider, const QString& path) const {
        QUrl url = host(provider);
        url.setPath(path);
        return url;
    }
};

} // namespace tavrel
