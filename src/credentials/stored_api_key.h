#pragma once

#include "credentials/api_key_provider.h"

#include <QString>

namespace tavrel {

// The provider's key from the keychain, trimmed; throws TranscriptionError missingAPIKey when
// none, or only white space, is stored. Any thread.
QString storedAPIKey(APIKeyProvider provider);

} // namespace tavrel
