#pragma once

#include "settings/in_place_list_model.h"
#include "transcription/transcription_provider.h"

#include <QStringList>
#include <optional>

namespace tavrel {

// The dictionary's words as the tab lists them, newest first, each with the reason the selected
// model ignores it (none for a provider that ignores nothing, or for no known provider).
class DictionaryWordsModel : public InPlaceListModel<QString> {
public:
    enum Role { ignoredReasonRole = Qt::UserRole + 1 };

    using InPlaceListModel::InPlaceListModel;

    // In stored order, oldest first.
    QStringList words() const;
    void setWords(const QStringList& words);
    void setProvider(std::optional<TranscriptionProvider> provider);

private:
    QVariant itemData(const QString& word, int role) const override;

    std::optional<TranscriptionProvider> m_provider;
};

} // namespace tavrel
