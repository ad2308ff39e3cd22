#include "settings/snippets/snippet_list_model.h"

namespace tavrel {

Snippet SnippetListModel::snippet(const QModelIndex& index) {
    return Snippet{index.data(keyRole).toString(), index.data(valueRole).toString(),
                   index.data(fullMatchRole).toBool()};
}

QVariant SnippetListModel::itemData(const Snippet& snippet, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return snippet.key + QStringLiteral(" → ") + snippet.value;
    case keyRole:
        return snippet.key;
    case valueRole:
        return snippet.value;
    case fullMatchRole:
        return snippet.fullMatch;
    default:
        return {};
    }
}

} // namespace tavrel
