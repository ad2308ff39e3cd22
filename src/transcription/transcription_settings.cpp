#include "transcription/transcription_settings.h"

#include "core/settings_store.h"
#include "core/unicode_text.h"

namespace tavrel {

namespace {

std::optional<QString> nonEmpty(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> transcriptEdit(const SettingsStore& userDefaults) {
    const QString stored = userDefaults.stringValue(transcriptionkeys::scribeTranscriptEdit, {});
    return nonEmpty(
        leftCharacters(trimmedWhitespaceAndNewlines(stored), maximumTranscriptEditLength));
}

} // namespace

TranscriptionProvider storedTranscriptionProvider(const SettingsStore& userDefaults) {
    return userDefaults.string(transcriptionkeys::provider) ==
                   rawValue(TranscriptionProvider::voxtral)
               ? TranscriptionProvider::voxtral
               : TranscriptionProvider::scribeV2;
}

TranscriptionSettings readTranscriptionSettings(const SettingsStore& userDefaults) {
    TranscriptionSettings settings;
    settings.provider = storedTranscriptionProvider(userDefaults);
    if (settings.provider == TranscriptionProvider::voxtral) {
        settings.languageCode =
            nonEmpty(userDefaults.string(transcriptionkeys::voxtralLanguageCode));
    } else {
        settings.transcriptEdit = transcriptEdit(userDefaults);
        settings.languageCode =
            nonEmpty(userDefaults.string(transcriptionkeys::scribeLanguageCode));
    }
    return settings;
}

} // namespace tavrel
