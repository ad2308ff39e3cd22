#include "transcription/legacy_settings_migration.h"

#include "core/settings_store.h"
#include "transcription/transcription_settings.h"

#include <QHash>
#include <optional>
#include <utility>

namespace tavrel {

namespace {

const QHash<QString, QString>& retiredProviderValues() {
    static const QHash<QString, QString> values{
        {QStringLiteral("scribe_v2_realtime"), rawValue(TranscriptionProvider::scribeV2)},
        {QStringLiteral("voxtral_mini_realtime"), rawValue(TranscriptionProvider::voxtral)},
    };
    return values;
}

struct RetiredKey {
    QString key;
    std::optional<QString> successor;
};

const std::array<RetiredKey, 3>& retiredKeys() {
    static const std::array<RetiredKey, 3> keys{{
        {QStringLiteral("transcription.scribeV2Realtime.languageCode"),
         transcriptionkeys::scribeLanguageCode},
        {QStringLiteral("transcription.scribeV2Realtime.transcriptEdit"),
         transcriptionkeys::scribeTranscriptEdit},
        {QStringLiteral("transcription.scribeV2Realtime.secondaryLanguages"), std::nullopt},
    }};
    return keys;
}

void migrate(SettingsStore& userDefaults, const RetiredKey& retired) {
    const std::optional<QString> value = userDefaults.string(retired.key);
    if (!value)
        return;
    if (retired.successor && userDefaults.stringValue(*retired.successor, {}).isEmpty())
        userDefaults.setValue(*retired.successor, *value);
    userDefaults.remove(retired.key);
}

} // namespace

void migrateLegacyProviderSetting(SettingsStore& userDefaults) {
    const std::optional<QString> stored = userDefaults.string(transcriptionkeys::provider);
    if (!stored)
        return;
    const auto successor = retiredProviderValues().constFind(*stored);
    if (successor != retiredProviderValues().constEnd())
        userDefaults.setValue(transcriptionkeys::provider, *successor);
}

void migrateLegacyTranscriptionKeys(SettingsStore& userDefaults) {
    for (const RetiredKey& retired : retiredKeys())
        migrate(userDefaults, retired);
}

} // namespace tavrel
