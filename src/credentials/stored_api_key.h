#pragma once

#include "credentials/api_key_provider.h"

#include <QString>

namespace tavrel {

// A key is sent in an HTTP header: one holding a control or format character or a line break
// could add headers of its own, so it is never stored or sent.
bool isSendableAPIKey(const QString& key);

// The provider's key from the keychain, trimmed; throws TranscriptionError missingAPIKey when
// none, or only white space, is stored, and unsendableAPIKey when what is stored (by another
// tool, or before keys were checked) is not sendable. Any thread.
QString storedAPIKey(APIKeyProvider provider);

} // namespace tavrel
