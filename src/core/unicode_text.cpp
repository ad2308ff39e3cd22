#include "core/unicode_text.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tavrel {

namespace {

// One character iterator per thread: making one loads rules, so it is kept.
icu::BreakIterator* characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// Every code point its own character: only when ICU has no break rules at all.
QList<CharacterSpan> codePointSpans(const QString& text) {
    QList<CharacterSpan> spans;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype next = i + ((text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1);
        spans.append({i, next});
        i = next;
    }
    return spans;
}

bool isTurkic(const QLocale& locale) {
    return locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
}

icu::UnicodeString withoutNonspacingMarks(const icu::UnicodeString& text) {
    icu::UnicodeString kept;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            kept.append(c);
        i += U16_LENGTH(c);
    }
    return kept;
}

} // namespace

QList<CharacterSpan> characterSpans(const QString& text) {
    icu::BreakIterator* iterator = characterIterator();
    if (!iterator)
        return codePointSpans(text);
    const icu::UnicodeString icuText = toIcu(text);
    iterator->setText(icuText);
    QList<CharacterSpan> spans;
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next())
        spans.append({start, end});
    // The iterator keeps a reference to its text: leave it on one that outlives this call.
    static const icu::UnicodeString nothing;
    iterator->setText(nothing);
    return spans;
}

qsizetype characterCount(const QString& text) {
    return characterSpans(text).size();
}

QString leftCharacters(const QString& text, qsizetype count) {
    const QList<CharacterSpan> spans = characterSpans(text);
    if (count >= spans.size())
        return text;
    return count <= 0 ? QString() : text.left(spans.at(count - 1).end);
}

QString trimmedWhitespaceAndNewlines(const QString& text) {
    const QList<uint> codePoints = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = codePoints.size();
    while (first < last && isWhitespaceOrNewline(codePoints.at(first)))
        ++first;
    while (last > first && isWhitespaceOrNewline(codePoints.at(last - 1)))
        --last;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()) + first,
                             last - first);
}

QString lowercasedIgnoringLocale(const QString& text) {
    icu::UnicodeString icuText = toIcu(text);
    return fromIcu(icuText.toLower(icu::Locale::getRoot()));
}

QString lowercased(const QString& text, const QLocale& locale) {
    icu::UnicodeString icuText = toIcu(text);
    return fromIcu(icuText.toLower(icuLocale(locale)));
}

QString foldedCaseAndDiacritics(const QString& character, const QLocale& locale) {
    icu::UnicodeString folded = toIcu(character);
    folded.foldCase(isTurkic(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return fromIcu(folded);
    // Diacritics are the nonspacing marks of the canonical decomposition; what is left is
    // composed again so a syllable stays one character.
    const icu::UnicodeString stripped =
        withoutNonspacingMarks(decomposition->normalize(folded, status));
    const icu::UnicodeString composed = composition->normalize(stripped, status);
    return U_SUCCESS(status) ? fromIcu(composed) : fromIcu(folded);
}

bool isAlphanumeric(char32_t codePoint) {
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) &
            (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isWhitespaceOrNewline(char32_t codePoint) {
    switch (codePoint) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
        return true;
    default:
        return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & U_GC_Z_MASK) != 0;
    }
}

bool containsWhitespace(const QString& text) {
    for (const char32_t codePoint : text.toUcs4())
        if (u_isUWhiteSpace(static_cast<UChar32>(codePoint)))
            return true;
    return false;
}

bool containsControlFormatOrLineBreak(const QString& text) {
    constexpr auto invisible = U_GC_CC_MASK | U_GC_CF_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;
    for (const char32_t codePoint : text.toUcs4())
        if ((U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & invisible) != 0)
            return true;
    return false;
}

icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale& locale) {
    return icu::Locale(locale.name().toLatin1().constData());
}

} // namespace tavrel
