#pragma once

#include "core/unicode_text.h"

#include <QString>

namespace tavrel {

// Cuts counted in user-perceived characters (a base with its combining marks, or CR LF, is one),
// as characterCount counts them.

QString firstCharacters(const QString& text, qsizetype count);
QString lastCharacters(const QString& text, qsizetype count);

// The text when it has at most limit characters; else its first limit characters followed by
// "… (" + the full count + " chars)".
QString truncatedPreview(const QString& text, qsizetype limit);

} // namespace tavrel
