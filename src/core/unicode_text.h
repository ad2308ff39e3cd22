#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tavrel {

// One user-perceived character (extended grapheme cluster) of a text, as UTF-16 offsets.
struct CharacterSpan {
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const CharacterSpan&) const = default;
};

QList<CharacterSpan> characterSpans(const QString& text);
qsizetype characterCount(const QString& text);
// The first count user-perceived characters of text.
QString leftCharacters(const QString& text, qsizetype count);

// Trimmed of white space and line breaks at both ends.
QString trimmedWhitespaceAndNewlines(const QString& text);
// The default Unicode lower-case mapping, the same in every locale.
QString lowercasedIgnoringLocale(const QString& text);
// Case- and diacritic-insensitive folding of one character under the given locale.
QString foldedCaseAndDiacritics(const QString& character, const QLocale& locale);
QString lowercased(const QString& text, const QLocale& locale);

// Unicode general categories L, M and N.
bool isAlphanumeric(char32_t codePoint);
// Space separators, tab, line and paragraph breaks (U+000A to U+000D, U+0085, U+2028, U+2029).
bool isWhitespaceOrNewline(char32_t codePoint);
// The Unicode White_Space property.
bool containsWhitespace(const QString& text);
// Control (Cc) and format (Cf) characters and line and paragraph separators (Zl, Zp): none of
// them is ever visible, and some end a line or a header.
bool containsControlFormatOrLineBreak(const QString& text);

icu::Locale icuLocale(const QLocale& locale);
icu::UnicodeString toIcu(const QString& text);
QString fromIcu(const icu::UnicodeString& text);

} // namespace tavrel
