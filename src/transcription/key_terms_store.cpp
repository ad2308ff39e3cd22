#include "transcription/key_terms_store.h"

#include "core/unicode_text.h"

#include <QSet>

namespace tavrel {

KeyTermsStore::KeyTermsStore(SettingsStore& userDefaults)
    : m_store(QStringLiteral("savedWords"), userDefaults) {}

bool KeyTermsStore::isTooLong(const QString& word) {
    return characterCount(trimmedWhitespaceAndNewlines(word)) > maximumWordLength;
}

QStringList KeyTermsStore::normalizedWords(const QStringList& words) {
    QStringList clean;
    QSet<QString> taken;
    for (const QString& word : words) {
        const QString trimmed = trimmedWhitespaceAndNewlines(word);
        if (trimmed.isEmpty() || isTooLong(trimmed))
            continue;
        const QString lowered = lowercasedIgnoringLocale(trimmed);
        if (taken.contains(lowered))
            continue;
        taken.insert(lowered);
        clean.append(trimmed);
    }
    return clean;
}

QStringList KeyTermsStore::loadNormalized() const {
    return normalizedWords(m_store.load().value_or(QStringList()));
}

QStringList KeyTermsStore::addWord(const QString& word) const {
    const QStringList words = normalizedWords(loadNormalized() << word);
    m_store.save(words);
    return words;
}

QStringList KeyTermsStore::removeWord(const QString& word) const {
    QStringList words = loadNormalized();
    words.removeAll(word);
    m_store.save(words);
    return words;
}

std::optional<QStringList> KeyTermsStore::renameWord(const QString& oldWord,
                                                     const QString& newWord) const {
    const QString renamed = trimmedWhitespaceAndNewlines(newWord);
    if (renamed.isEmpty() || isTooLong(renamed))
        return std::nullopt;
    QStringList words = loadNormalized();
    const QString lowered = lowercasedIgnoringLocale(renamed);
    for (const QString& word : words)
        if (word != oldWord && lowercasedIgnoringLocale(word) == lowered)
            return std::nullopt;
    for (QString& word : words)
        if (word == oldWord)
            word = renamed;
    m_store.save(words);
    return words;
}

QStringList KeyTermsStore::loadForTranscription() const {
    const QStringList words = loadNormalized();
    return words.mid(qMax<qsizetype>(0, words.size() - maximumTranscriptionTerms));
}

} // namespace tavrel
