#include "insertion/cursor_reading.h"

#include "insertion/text_character.h"

namespace tavrel {

CursorReading CursorReading::splitAtCursor(const QString& text, qsizetype cursorOffset) {
    const qsizetype split = CharacterBoundaries(text).alignedDown(cursorOffset);
    return {text.left(split), text.mid(split)};
}

} // namespace tavrel
