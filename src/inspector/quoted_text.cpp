#include "inspector/quoted_text.h"

namespace tavrel {

namespace {

bool wouldNotPrint(char32_t scalar) {
    switch (QChar::category(scalar)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return scalar != U' ';
    default:
        return false;
    }
}

QString escaped(char32_t scalar) {
    switch (scalar) {
    case U'\\':
        return QStringLiteral("\\\\");
    case U'"':
        return QStringLiteral("\\\"");
    case U'\'':
        return QStringLiteral("\\'");
    case U'\t':
        return QStringLiteral("\\t");
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\0':
        return QStringLiteral("\\0");
    default:
        break;
    }
    if (wouldNotPrint(scalar))
        return QStringLiteral("\\u{") + QString::number(uint(scalar), 16).toUpper() +
               QLatin1Char('}');
    return QStringView(QChar::fromUcs4(scalar)).toString();
}

} // namespace

QString quotedText(const QString& text) {
    QString result = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t scalar = text.at(i).unicode();
        // A lone surrogate stays one scalar of its own.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        result += escaped(scalar);
    }
    return result + QLatin1Char('"');
}

QString optionalQuoted(const std::optional<TextCharacter>& character) {
    if (!character)
        return QStringLiteral("nil");
    return QStringLiteral("Optional(") + quotedText(character->text()) + QLatin1Char(')');
}

} // namespace tavrel
