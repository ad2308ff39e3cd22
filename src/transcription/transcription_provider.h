#pragma once

#include "credentials/api_key_provider.h"

#include <QString>
#include <array>
#include <optional>

namespace tavrel {

// The speech-to-text model the user chose; its raw value is what "transcription.provider" holds.
enum class TranscriptionProvider { scribeV2, voxtral };

constexpr std::array<TranscriptionProvider, 2> allTranscriptionProviders{
    TranscriptionProvider::scribeV2, TranscriptionProvider::voxtral};

QString rawValue(TranscriptionProvider provider);
// Exactly "scribe_v2" and "voxtral_mini"; nothing for any other text.
std::optional<TranscriptionProvider> transcriptionProviderFromRawValue(const QString& raw);
QString displayName(TranscriptionProvider provider);
APIKeyProvider apiKeyProvider(TranscriptionProvider provider);

// Why the model would ignore a dictionary word, or nothing when it uses it.
std::optional<QString> ignoredReason(TranscriptionProvider provider, const QString& keyterm);

} // namespace tavrel
