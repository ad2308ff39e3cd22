#include "settings/dictionary/dictionary_words_model.h"

namespace tavrel {

QStringList DictionaryWordsModel::words() const {
    return QStringList(items().crbegin(), items().crend());
}

void DictionaryWordsModel::setWords(const QStringList& words) {
    replaceAll(QStringList(words.crbegin(), words.crend()));
}

void DictionaryWordsModel::setProvider(std::optional<TranscriptionProvider> provider) {
    if (m_provider == provider)
        return;
    m_provider = provider;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {ignoredReasonRole});
}

QVariant DictionaryWordsModel::itemData(const QString& word, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return word;
    case ignoredReasonRole:
        if (const auto reason = m_provider ? ignoredReason(*m_provider, word) : std::nullopt)
            return *reason;
        return {};
    default:
        return {};
    }
}

} // namespace tavrel
