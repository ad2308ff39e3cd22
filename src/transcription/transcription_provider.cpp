#include "transcription/transcription_provider.h"

#include "core/unicode_text.h"

namespace tavrel {

QString rawValue(TranscriptionProvider provider) {
    return provider == TranscriptionProvider::voxtral ? QStringLiteral("voxtral_mini")
                                                      : QStringLiteral("scribe_v2");
}

std::optional<TranscriptionProvider> transcriptionProviderFromRawValue(const QString& raw) {
    for (const TranscriptionProvider provider : allTranscriptionProviders)
        if (rawValue(provider) == raw)
            return provider;
    return std::nullopt;
}

QString displayName(TranscriptionProvider provider) {
    return provider == TranscriptionProvider::voxtral ? QStringLiteral("Voxtral 3")
                                                      : QStringLiteral("Scribe v2");
}

APIKeyProvider apiKeyProvider(TranscriptionProvider provider) {
    return provider == TranscriptionProvider::voxtral ? APIKeyProvider::mistral
                                                      : APIKeyProvider::elevenLabs;
}

std::optional<QString> ignoredReason(TranscriptionProvider provider, const QString& keyterm) {
    if (provider != TranscriptionProvider::voxtral)
        return std::nullopt;
    if (!containsWhitespace(keyterm) && !keyterm.contains(QLatin1Char(',')))
        return std::nullopt;
    return QStringLiteral("Ignored by ") + displayName(provider) +
           QStringLiteral(": only single words without commas are supported.");
}

} // namespace tavrel
