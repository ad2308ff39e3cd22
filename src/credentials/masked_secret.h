#pragma once

#include <QString>

namespace tavrel {

// What a provider or the back end says may repeat the key or token it was sent, and it is shown
// and logged: text with every occurrence of secret replaced by "••••".
QString maskedSecret(QString text, const QString& secret);

} // namespace tavrel
