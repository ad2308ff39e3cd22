#pragma once

#include "insertion/text_character.h"

#include <QSet>

namespace tavrel {

// Zero-width characters that say nothing about what the cursor follows.
const QSet<TextCharacter>& invisibleCharacters();
// Made only of invisible characters: joiners in a row form one character, which is as invisible
// as each of them.
bool isInvisible(const TextCharacter& character);
// After these a transcript keeps its capital.
const QSet<TextCharacter>& sentenceEnders();
// After these a transcript gets no leading space.
const QSet<TextCharacter>& openers();

} // namespace tavrel
