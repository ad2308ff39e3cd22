#include "credentials/stored_api_key.h"

#include "credentials/keychain.h"
#include "transcription/transcription_error.h"
#include "transcription/unicode_text.h"

namespace tavrel {

QString storedAPIKey(APIKeyProvider provider) {
    const QString key =
        trimmedWhitespaceAndNewlines(Keychain().get(keychainAccount(provider)).value_or(QString()));
    if (key.isEmpty())
        throw TranscriptionError::missingAPIKey(provider);
    return key;
}

} // namespace tavrel
