#pragma once

#include <QHashFunctions>
#include <QString>
#include <memory>

namespace tavrel {

// One user-perceived character (an extended grapheme cluster). Two characters are equal when
// they are canonically equivalent, so a precomposed letter equals its decomposed form.
class TextCharacter {
public:
    explicit TextCharacter(QString cluster);

    const QString& text() const { return m_text; }
    // The first Unicode scalar; properties below are judged on it.
    char32_t firstScalar() const;
    bool isWhitespace() const;
    bool isLineBreak() const;
    bool isLetter() const;
    // Changes when lower-cased and stays the same when upper-cased.
    bool isUpperCase() const;
    // Full Unicode lower-case mapping, the same under every locale.
    QString lowercased() const;

    bool operator==(const TextCharacter& other) const { return m_canonical == other.m_canonical; }

    friend size_t qHash(const TextCharacter& character, size_t seed = 0) {
        return qHash(character.m_canonical, seed);
    }

private:
    QString m_text;
    QString m_canonical;
};

// U+000A to U+000D, U+0085, U+2028, U+2029.
bool isLineBreakScalar(char32_t scalar);

// The boundaries between user-perceived characters of a text, in UTF-16 offsets. Keeps a
// reference to the text, which must outlive it.
class CharacterBoundaries {
public:
    explicit CharacterBoundaries(const QString& text);
    ~CharacterBoundaries();
    CharacterBoundaries(const CharacterBoundaries&) = delete;
    CharacterBoundaries& operator=(const CharacterBoundaries&) = delete;

    // The first boundary after offset; the text's length when there is none.
    qsizetype following(qsizetype offset) const;
    // The last boundary before offset; 0 when there is none.
    qsizetype preceding(qsizetype offset) const;
    // The offset clamped to the text and moved back to the start of the character it falls in.
    qsizetype alignedDown(qsizetype offset) const;

private:
    struct Iterator;
    const QString& m_text;
    std::unique_ptr<Iterator> m_iterator;
};

} // namespace tavrel
