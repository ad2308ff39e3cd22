#pragma once

#include <QAbstractListModel>
#include <QList>
#include <algorithm>
#include <vector>

namespace tavrel {

// One run of the change from one list to another: before[beforeStart, +beforeCount) becomes
// after[afterStart, +afterCount).
struct ListEdit {
    qsizetype beforeStart = 0;
    qsizetype beforeCount = 0;
    qsizetype afterStart = 0;
    qsizetype afterCount = 0;

    bool operator==(const ListEdit&) const = default;
};

// The runs that turn before[start, +m) into after[start, +n), keeping their longest common
// subsequence.
template <typename T>
QList<ListEdit> commonSubsequenceEdits(const QList<T>& before, const QList<T>& after,
                                       qsizetype start, qsizetype m, qsizetype n) {
    const auto same = [&](qsizetype i, qsizetype j) {
        return i < m && j < n && before[start + i] == after[start + j];
    };
    // common[i][j]: the longest common subsequence of the stretches from i and j on.
    std::vector<quint32> common((m + 1) * (n + 1), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> quint32& { return common[i * (n + 1) + j]; };
    for (qsizetype i = m - 1; i >= 0; --i) {
        for (qsizetype j = n - 1; j >= 0; --j)
            at(i, j) = same(i, j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
    QList<ListEdit> edits;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < m || j < n) {
        if (same(i, j)) {
            ++i;
            ++j;
            continue;
        }
        ListEdit edit{start + i, 0, start + j, 0};
        while ((i < m || j < n) && !same(i, j)) {
            if (j >= n || (i < m && at(i + 1, j) >= at(i, j + 1))) {
                ++i;
                ++edit.beforeCount;
            } else {
                ++j;
                ++edit.afterCount;
            }
        }
        edits << edit;
    }
    return edits;
}

// The runs that turn before into after, in order, keeping the longest common subsequence of
// the stretch between the common start and end. A stretch too long to compare (more than
// maximumCells pairs) is one run.
template <typename T>
QList<ListEdit> listEdits(const QList<T>& before, const QList<T>& after,
                          qsizetype maximumCells = 1'000'000) {
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const qsizetype m = before.size() - prefix - suffix;
    const qsizetype n = after.size() - prefix - suffix;
    if (m == 0 && n == 0)
        return {};
    if (m == 0 || n == 0 || m * n > maximumCells)
        return {{prefix, m, prefix, n}};
    return commonSubsequenceEdits(before, after, prefix, m, n);
}

// A flat list model that takes each new list as the fewest changes in place: an item replaced
// where it stands is a dataChanged, the others are removals and insertions; never a reset. So a
// view keeps its place, and every row its state, through a change to another row.
template <typename T> class InPlaceListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_items.size());
    }

    const QList<T>& items() const { return m_items; }

    // The item's data in the role; nothing for an index that is not one of this list's rows.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const final {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return itemData(m_items.at(index.row()), role);
    }

    void replaceAll(const QList<T>& items) {
        const QList<ListEdit> edits = listEdits(m_items, items);
        // From the last run back, so the positions of the earlier runs still hold.
        for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit)
            apply(*edit, items);
    }

protected:
    virtual QVariant itemData(const T& item, int role) const = 0;

private:
    void apply(const ListEdit& edit, const QList<T>& items) {
        const qsizetype replaced = std::min(edit.beforeCount, edit.afterCount);
        const int start = static_cast<int>(edit.beforeStart);
        for (qsizetype k = 0; k < replaced; ++k)
            m_items[edit.beforeStart + k] = items[edit.afterStart + k];
        if (replaced > 0)
            Q_EMIT dataChanged(index(start), index(start + static_cast<int>(replaced) - 1));
        if (edit.beforeCount > replaced) {
            beginRemoveRows({}, start + static_cast<int>(replaced),
                            start + static_cast<int>(edit.beforeCount) - 1);
            m_items.remove(edit.beforeStart + replaced, edit.beforeCount - replaced);
            endRemoveRows();
        }
        if (edit.afterCount > replaced) {
            beginInsertRows({}, start + static_cast<int>(replaced),
                            start + static_cast<int>(edit.afterCount) - 1);
            const qsizetype at = edit.beforeStart + replaced;
            m_items = m_items.first(at) +
                      items.sliced(edit.afterStart + replaced, edit.afterCount - replaced) +
                      m_items.sliced(at);
            endInsertRows();
        }
    }

    QList<T> m_items;
};

} // namespace tavrel
