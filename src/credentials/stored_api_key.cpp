#include "credentials/stored_api_key.h"

#include "core/unicode_text.h"
#include "credentials/keychain.h"
#include "credentials/transcription_error.h"

namespace tavrel {

bool isSendableAPIKey(const QString& key) {
    return !containsControlFormatOrLineBreak(key);
}

QString storedAPIKey(APIKeyProvider provider) {
    const QString key =
        trimmedWhitespaceAndNewlines(Keychain().get(keychainAccount(provider)).value_or(QString()));
    if (key.isEmpty())
        throw TranscriptionError::missingAPIKey(provider);
    if (!isSendableAPIKey(key))
        throw TranscriptionError::unsendableAPIKey(provider);
    return key;
}

} // namespace tavrel
