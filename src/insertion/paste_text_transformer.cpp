#include "insertion/paste_text_transformer.h"

#include "core/log.h"
#include "insertion/cursor_character_sets.h"

namespace tavrel {

namespace {

const Logger& log() {
    static const Logger logger("PasteTextTransformer");
    return logger;
}

// "OK" on its own or before a non-letter is a word of its own, lower-cased whole.
std::optional<QString> lowercasedOK(const QString& text, const CharacterBoundaries& boundaries) {
    const qsizetype firstEnd = boundaries.following(0);
    const qsizetype secondEnd = boundaries.following(firstEnd);
    if (TextCharacter(text.left(firstEnd)) != TextCharacter(QStringLiteral("O")) ||
        TextCharacter(text.mid(firstEnd, secondEnd - firstEnd)) !=
            TextCharacter(QStringLiteral("K")))
        return std::nullopt;
    if (secondEnd < text.size()) {
        const qsizetype thirdEnd = boundaries.following(secondEnd);
        if (TextCharacter(text.mid(secondEnd, thirdEnd - secondEnd)).isLetter())
            return std::nullopt;
    }
    return QStringLiteral("ok") + text.mid(secondEnd);
}

} // namespace

QString PasteTextTransformer::transform(const QString& text,
                                        const std::optional<CursorTextContext>& context) {
    log().info(QStringLiteral("transform %1")
                   .arg(context ? context->description() : QStringLiteral("(no context)")));
    if (text.isEmpty() || !context)
        return text;

    QString adapted = adaptCapitalization(text, context->previousNonWhitespaceCharacter,
                                          context->hasLineBreakBeforeCursor);
    const auto& previous = context->previousCharacter;
    if (previous && !previous->isWhitespace() && !openers().contains(*previous) &&
        !adapted.isEmpty()) {
        const CharacterBoundaries boundaries(adapted);
        if (!TextCharacter(adapted.left(boundaries.following(0))).isWhitespace())
            adapted.prepend(QLatin1Char(' '));
    }
    return adapted;
}

QString PasteTextTransformer::adaptCapitalization(
    const QString& text, const std::optional<TextCharacter>& previousNonWhitespaceCharacter,
    bool hasLineBreakBeforeCursor) {
    if (!previousNonWhitespaceCharacter || hasLineBreakBeforeCursor ||
        sentenceEnders().contains(*previousNonWhitespaceCharacter) || text.isEmpty())
        return text;
    const CharacterBoundaries boundaries(text);
    const qsizetype firstEnd = boundaries.following(0);
    const TextCharacter first(text.left(firstEnd));
    if (!first.isUpperCase())
        return text;
    if (const auto ok = lowercasedOK(text, boundaries))
        return *ok;
    return first.lowercased() + text.mid(firstEnd);
}

} // namespace tavrel
