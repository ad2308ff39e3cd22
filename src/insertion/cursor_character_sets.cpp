#include "insertion/cursor_character_sets.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace tavrel {

namespace {

constexpr char16_t invisibleMembers[] = {0xFEFF, 0x200B, 0x200C, 0x200D, 0x2060};

template <typename Members> QSet<TextCharacter> setOf(const Members& members) {
    QSet<TextCharacter> set;
    for (const char16_t member : members)
        set.insert(TextCharacter(QString(QChar(member))));
    return set;
}

} // namespace

const QSet<TextCharacter>& invisibleCharacters() {
    static const QSet<TextCharacter> set = setOf(invisibleMembers);
    return set;
}

bool isInvisible(const TextCharacter& character) {
    const auto scalars = QStringView(character.text()).toUcs4();
    return !scalars.isEmpty() && std::all_of(scalars.begin(), scalars.end(), [](char32_t scalar) {
        return std::find(std::begin(invisibleMembers), std::end(invisibleMembers), scalar) !=
               std::end(invisibleMembers);
    });
}

const QSet<TextCharacter>& sentenceEnders() {
    static const QSet<TextCharacter> set =
        setOf(std::initializer_list<char16_t>{u'.', u'!', u'?', u'/'});
    return set;
}

const QSet<TextCharacter>& openers() {
    // Straight quotation marks open and close alike, so they are not openers.
    static const QSet<TextCharacter> set =
        setOf(std::initializer_list<char16_t>{u'(', u'[', u'{', 0x201C, 0x2018});
    return set;
}

} // namespace tavrel
