#pragma once

#include <QString>
#include <optional>

namespace tavrel::KeyCode {

// The fixed label of a key position (US ANSI), else "Key " and the code.
QString keyName(quint16 keyCode);

// The key that types this character on a US ANSI keyboard: letters, digits and space only.
std::optional<quint16> keyCodeForCharacter(const QString& character);

} // namespace tavrel::KeyCode
