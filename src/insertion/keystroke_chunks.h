#pragma once

#include <QString>
#include <QStringList>

namespace tavrel {

// The most UTF-16 units one typed key event carries.
inline constexpr qsizetype largestKeystrokeChunk = 20;

// The text cut into the pieces typed by one key event each: a single line feed for every line
// break, or a run of at most 20 UTF-16 units without line breaks that never splits a character
// (a longer character stands alone). Never an empty piece.
QStringList keystrokeChunks(const QString& text);

} // namespace tavrel
