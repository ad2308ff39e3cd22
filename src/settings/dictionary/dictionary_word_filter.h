#pragma once

#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace tavrel {

// Keeps the words (the source's display texts) that contain the trimmed query, ignoring case
// and diacritics under the locale, in their order; all words for a blank query.
class DictionaryWordFilter : public QSortFilterProxyModel {
public:
    explicit DictionaryWordFilter(const QLocale& locale = QLocale(), QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    void setQuery(const QString& query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void followSource(QAbstractItemModel* source);
    void foldAllRows(const QAbstractItemModel* source);
    void foldRows(const QAbstractItemModel* source, int first, int last);
    QString folded(const QString& text) const;

    QLocale m_locale;
    QString m_foldedCapitalI;
    QString m_needle;
    // The source's words folded, row by row: a keystroke in the search compares, it folds nothing
    // and reads nothing from the source.
    QStringList m_foldedWords;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace tavrel
