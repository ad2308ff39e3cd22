#pragma once

#include "transcription/transcription_provider.h"

#include <QString>
#include <optional>

namespace tavrel {

class SettingsStore;

// What one transcription request needs from the settings, read afresh for every request.
struct TranscriptionSettings {
    TranscriptionProvider provider = TranscriptionProvider::scribeV2;
    // The instruction ElevenLabs applies to the transcript; never for Mistral AI.
    std::optional<QString> transcriptEdit;
    // As stored, untrimmed; nothing when no language is chosen.
    std::optional<QString> languageCode;

    bool operator==(const TranscriptionSettings&) const = default;
};

namespace transcriptionkeys {
inline const QString provider = QStringLiteral("transcription.provider");
inline const QString scribeLanguageCode = QStringLiteral("transcription.scribeV2.languageCode");
inline const QString scribeTranscriptEdit = QStringLiteral("transcription.scribeV2.transcriptEdit");
inline const QString voxtralLanguageCode = QStringLiteral("transcription.voxtral.languageCode");
} // namespace transcriptionkeys

// Longest instruction sent, in user-perceived characters.
constexpr qsizetype maximumTranscriptEditLength = 2000;

// "voxtral_mini" chooses Mistral AI; anything else, or nothing, ElevenLabs.
TranscriptionProvider storedTranscriptionProvider(const SettingsStore& userDefaults);
TranscriptionSettings readTranscriptionSettings(const SettingsStore& userDefaults);

} // namespace tavrel
