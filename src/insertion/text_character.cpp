#include "insertion/text_character.h"

#include <algorithm>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tavrel {

namespace {

icu::UnicodeString icuString(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString qtString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString canonicalForm(const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString normalized = nfc->normalize(icuString(text), status);
    return U_SUCCESS(status) ? qtString(normalized) : text;
}

// The root locale's grapheme iterator, cloned per use: ICU iterators are not shareable.
std::unique_ptr<icu::BreakIterator> newCharacterIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(iterator) : nullptr;
    }();
    return prototype ? std::unique_ptr<icu::BreakIterator>(prototype->clone()) : nullptr;
}

bool startsSurrogatePair(const QString& text, qsizetype offset) {
    return offset + 1 < text.size() && text.at(offset).isHighSurrogate() &&
           text.at(offset + 1).isLowSurrogate();
}

} // namespace

TextCharacter::TextCharacter(QString cluster)
    : m_text(std::move(cluster)), m_canonical(canonicalForm(m_text)) {}

char32_t TextCharacter::firstScalar() const {
    if (m_text.isEmpty())
        return 0;
    if (startsSurrogatePair(m_text, 0))
        return QChar::surrogateToUcs4(m_text.at(0), m_text.at(1));
    return m_text.at(0).unicode();
}

bool TextCharacter::isWhitespace() const {
    return !m_text.isEmpty() && u_hasBinaryProperty(UChar32(firstScalar()), UCHAR_WHITE_SPACE);
}

bool TextCharacter::isLineBreak() const {
    return !m_text.isEmpty() && isLineBreakScalar(firstScalar());
}

bool TextCharacter::isLetter() const {
    return !m_text.isEmpty() && u_hasBinaryProperty(UChar32(firstScalar()), UCHAR_ALPHABETIC);
}

bool TextCharacter::isUpperCase() const {
    icu::UnicodeString upper = icuString(m_text);
    upper.toUpper(icu::Locale::getRoot());
    return lowercased() != m_text && qtString(upper) == m_text;
}

QString TextCharacter::lowercased() const {
    icu::UnicodeString lower = icuString(m_text);
    lower.toLower(icu::Locale::getRoot());
    return qtString(lower);
}

bool isLineBreakScalar(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 ||
           scalar == 0x2029;
}

struct CharacterBoundaries::Iterator {
    icu::UnicodeString text;
    std::unique_ptr<icu::BreakIterator> breaks;
};

CharacterBoundaries::CharacterBoundaries(const QString& text) : m_text(text) {
    auto breaks = newCharacterIterator();
    if (!breaks)
        return; // no ICU data: fall back to code points
    // A read-only alias: the text is not copied.
    m_iterator.reset(
        new Iterator{icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()),
                                        static_cast<int32_t>(text.size())),
                     std::move(breaks)});
    m_iterator->breaks->setText(m_iterator->text);
}

CharacterBoundaries::~CharacterBoundaries() = default;

qsizetype CharacterBoundaries::following(qsizetype offset) const {
    const qsizetype length = m_text.size();
    if (offset >= length)
        return length;
    if (offset < 0)
        return 0;
    if (!m_iterator)
        return offset + (startsSurrogatePair(m_text, offset) ? 2 : 1);
    const int32_t next = m_iterator->breaks->following(static_cast<int32_t>(offset));
    return next == icu::BreakIterator::DONE ? length : next;
}

qsizetype CharacterBoundaries::preceding(qsizetype offset) const {
    const qsizetype length = m_text.size();
    if (offset <= 0)
        return 0;
    if (offset > length)
        return length;
    if (!m_iterator)
        return offset - (offset >= 2 && startsSurrogatePair(m_text, offset - 2) ? 2 : 1);
    if (!m_iterator->breaks->isBoundary(static_cast<int32_t>(offset)))
        return alignedDown(offset);
    const int32_t previous = m_iterator->breaks->preceding(static_cast<int32_t>(offset));
    return previous == icu::BreakIterator::DONE ? 0 : previous;
}

qsizetype CharacterBoundaries::alignedDown(qsizetype offset) const {
    const qsizetype clamped = std::clamp<qsizetype>(offset, 0, m_text.size());
    if (clamped == 0 || clamped == m_text.size())
        return clamped;
    if (!m_iterator)
        return startsSurrogatePair(m_text, clamped - 1) ? clamped - 1 : clamped;
    icu::BreakIterator& breaks = *m_iterator->breaks;
    if (breaks.isBoundary(static_cast<int32_t>(clamped)))
        return clamped;
    // ICU's preceding() first moves an offset inside a surrogate pair back to the pair's start,
    // which would skip a boundary; step forward and back instead.
    breaks.following(static_cast<int32_t>(clamped));
    return breaks.previous();
}

} // namespace tavrel
