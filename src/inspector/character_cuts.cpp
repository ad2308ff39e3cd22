#include "inspector/character_cuts.h"

#include "insertion/text_character.h"

namespace tavrel {

QString firstCharacters(const QString& text, qsizetype count) {
    const CharacterBoundaries boundaries(text);
    qsizetype end = 0;
    for (qsizetype kept = 0; kept < count && end < text.size(); ++kept)
        end = boundaries.following(end);
    return text.left(end);
}

QString lastCharacters(const QString& text, qsizetype count) {
    const CharacterBoundaries boundaries(text);
    qsizetype start = text.size();
    for (qsizetype kept = 0; kept < count && start > 0; ++kept)
        start = boundaries.preceding(start);
    return text.mid(start);
}

QString truncatedPreview(const QString& text, qsizetype limit) {
    const qsizetype count = characterCount(text);
    if (count <= limit)
        return text;
    return firstCharacters(text, limit) + QStringLiteral("\u2026 (%1 chars)").arg(count);
}

} // namespace tavrel
