#include "credentials/masked_secret.h"

namespace tavrel {

QString maskedSecret(QString text, const QString& secret) {
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("••••"));
    return text;
}

} // namespace tavrel
