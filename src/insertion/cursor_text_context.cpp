#include "insertion/cursor_text_context.h"

#include "insertion/cursor_character_sets.h"

#include <QHashFunctions>

namespace tavrel {

namespace {

QString escaped(const QString& text) {
    QString result;
    for (const char32_t scalar : QStringView(text).toUcs4()) {
        switch (scalar) {
        case U'\n':
            result += QStringLiteral("\\n");
            continue;
        case U'\r':
            result += QStringLiteral("\\r");
            continue;
        case U'\t':
            result += QStringLiteral("\\t");
            continue;
        case U'"':
        case U'\\':
            result += QLatin1Char('\\');
            break;
        default:
            break;
        }
        const auto category = QChar::category(scalar);
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
            category == QChar::Other_Surrogate) {
            result += QStringLiteral("\\u{%1}").arg(uint(scalar), 4, 16, QLatin1Char('0'));
        } else {
            // Not QString::fromUcs4: it drops a leading U+FEFF as a byte order mark.
            result += QStringView(QChar::fromUcs4(scalar)).toString();
        }
    }
    return result;
}

QString describe(const std::optional<TextCharacter>& character) {
    return character ? QLatin1Char('"') + escaped(character->text()) + QLatin1Char('"')
                     : QStringLiteral("none");
}

} // namespace

CursorTextContext CursorTextContext::fromTextBeforeCursor(const QString& textBeforeCursor) {
    CursorTextContext context;
    const CharacterBoundaries boundaries(textBeforeCursor);
    for (qsizetype end = textBeforeCursor.size(); end > 0;) {
        const qsizetype start = boundaries.preceding(end);
        const TextCharacter character(textBeforeCursor.mid(start, end - start));
        end = start;
        if (isInvisible(character))
            continue;
        if (!context.previousCharacter)
            context.previousCharacter = character;
        if (character.isLineBreak()) {
            context.hasLineBreakBeforeCursor = true;
        } else if (!character.isWhitespace()) {
            context.previousNonWhitespaceCharacter = character;
            break;
        }
    }
    return context;
}

QString CursorTextContext::description() const {
    return QStringLiteral("CursorTextContext(previousCharacter: %1, "
                          "previousNonWhitespaceCharacter: %2, hasLineBreakBeforeCursor: %3)")
        .arg(describe(previousCharacter), describe(previousNonWhitespaceCharacter),
             hasLineBreakBeforeCursor ? QStringLiteral("true") : QStringLiteral("false"));
}

size_t qHash(const CursorTextContext& context, size_t seed) {
    const auto& previous = context.previousCharacter;
    const auto& nonWhitespace = context.previousNonWhitespaceCharacter;
    return qHashMulti(seed, previous.has_value(), previous ? qHash(*previous) : 0,
                      nonWhitespace.has_value(), nonWhitespace ? qHash(*nonWhitespace) : 0,
                      context.hasLineBreakBeforeCursor);
}

} // namespace tavrel
