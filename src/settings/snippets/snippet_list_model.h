#pragma once

#include "settings/in_place_list_model.h"
#include "transcription/snippet.h"

namespace tavrel {

// The stored snippets in stored order, oldest first. The display text is the row's name for a
// screen reader: trigger → replacement.
class SnippetListModel : public InPlaceListModel<Snippet> {
public:
    enum Role { keyRole = Qt::UserRole + 1, valueRole, fullMatchRole };

    using InPlaceListModel::InPlaceListModel;

    // The snippet a row stands for, read through the roles.
    static Snippet snippet(const QModelIndex& index);

private:
    QVariant itemData(const Snippet& snippet, int role) const override;
};

} // namespace tavrel
