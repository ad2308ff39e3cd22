#pragma once

#include <QHash>
#include <QLocale>
#include <QSortFilterProxyModel>

namespace tavrel {

// Keeps the words (the source's display texts) that contain the trimmed query, ignoring case
// and diacritics under the locale, in their order; all words for a blank query.
class DictionaryWordFilter : public QSortFilterProxyModel {
public:
    explicit DictionaryWordFilter(const QLocale& locale = QLocale(), QObject* parent = nullptr);

    void setQuery(const QString& query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString folded(const QString& text) const;
    const QString& foldedWord(const QString& word) const;

    QLocale m_locale;
    QString m_foldedCapitalI;
    QString m_needle;
    // Each word is folded once: a keystroke in the search compares, it does not fold again.
    mutable QHash<QString, QString> m_foldedWords;
};

} // namespace tavrel
