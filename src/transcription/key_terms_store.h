#pragma once

#include "core/user_defaults_codable_store.h"

#include <QStringList>
#include <optional>

namespace tavrel {

// The dictionary: words speech recognition should favour, kept clean under "savedWords".
// Holds no list: every operation reads the stored list afresh and cleans it first.
class KeyTermsStore {
public:
    static constexpr qsizetype maximumWordLength = 50;
    static constexpr qsizetype maximumTranscriptionTerms = 1000;

    explicit KeyTermsStore(SettingsStore& userDefaults = SettingsStore::standard());

    // Whether the word, once its ends are trimmed, is longer than a stored word may be.
    static bool isTooLong(const QString& word);

    const UserDefaultsCodableStore<QStringList>& store() const { return m_store; }

    // Trimmed, non-empty, at most 50 characters, unique ignoring case (the earlier one
    // stays), in the order given.
    static QStringList normalizedWords(const QStringList& words);

    QStringList addWord(const QString& word) const;
    // Drops the entries exactly equal to word (case-sensitive); stores the clean list anyway.
    QStringList removeWord(const QString& word) const;
    // Nothing, and nothing stored, when the trimmed new text is empty, too long, or equal
    // ignoring case to a word other than the old one.
    std::optional<QStringList> renameWord(const QString& oldWord, const QString& newWord) const;
    // The most recently added words, at most 1000, oldest first.
    QStringList loadForTranscription() const;

private:
    QStringList loadNormalized() const;

    UserDefaultsCodableStore<QStringList> m_store;
};

} // namespace tavrel
