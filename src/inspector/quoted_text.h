#pragma once

#include "insertion/text_character.h"

#include <QString>
#include <optional>

namespace tavrel {

// A text as the inspector shows it: in double quotes, with \\ \" \' \t \n \r \0 escaped and
// every scalar that would not print written as \u{HEX}. Those are: the other control
// characters (Cc), format characters (Cf, such as U+200B or U+FEFF), line and paragraph
// separators (Zl, Zp), spaces other than U+0020 (Zs, such as U+00A0), private-use (Co) and
// unassigned (Cn) code points, and lone surrogates (Cs).
QString quotedText(const QString& text);

// "Optional(" + the quoted character + ")", or "nil".
QString optionalQuoted(const std::optional<TextCharacter>& character);

} // namespace tavrel
