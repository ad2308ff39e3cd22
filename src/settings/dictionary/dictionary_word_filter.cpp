#include "settings/dictionary/dictionary_word_filter.h"

#include "core/unicode_text.h"

#include <algorithm>

namespace tavrel {

DictionaryWordFilter::DictionaryWordFilter(const QLocale& locale, QObject* parent)
    : QSortFilterProxyModel(parent), m_locale(locale),
      m_foldedCapitalI(foldedCaseAndDiacritics(QStringLiteral("I"), locale)) {}

// The folded words follow the source through handlers connected before the proxy's own, which
// filter the rows that came in or changed: those are folded by then.
void DictionaryWordFilter::setSourceModel(QAbstractItemModel* source) {
    for (const QMetaObject::Connection& connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    m_foldedWords.clear();
    if (source)
        followSource(source);
    QSortFilterProxyModel::setSourceModel(source);
}

void DictionaryWordFilter::followSource(QAbstractItemModel* source) {
    const auto foldAll = [this, source] { foldAllRows(source); };
    m_sourceConnections = {
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this, source](const QModelIndex&, int first, int last) {
                    m_foldedWords.insert(first, last - first + 1, QString());
                    foldRows(source, first, last);
                }),
        connect(source, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    m_foldedWords.remove(first, last - first + 1);
                }),
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this, source](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                        foldRows(source, topLeft.row(), bottomRight.row());
                }),
        connect(source, &QAbstractItemModel::modelReset, this, foldAll),
        connect(source, &QAbstractItemModel::layoutChanged, this, foldAll),
        connect(source, &QAbstractItemModel::rowsMoved, this, foldAll),
    };
    foldAllRows(source);
}

void DictionaryWordFilter::foldAllRows(const QAbstractItemModel* source) {
    m_foldedWords = QStringList(source->rowCount());
    foldRows(source, 0, source->rowCount() - 1);
}

void DictionaryWordFilter::foldRows(const QAbstractItemModel* source, int first, int last) {
    for (int row = first; row <= last; ++row)
        m_foldedWords[row] = folded(source->index(row, 0).data().toString());
}

void DictionaryWordFilter::setQuery(const QString& query) {
    const QString needle = folded(trimmedWhitespaceAndNewlines(query));
    if (needle == m_needle)
        return;
    m_needle = needle;
    invalidateFilter();
}

bool DictionaryWordFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return m_needle.isEmpty() || m_foldedWords.at(sourceRow).contains(m_needle);
}

// Character by character; ASCII takes a short way (only its capital letters change, and the
// capital I by the locale: dotless in Turkish).
QString DictionaryWordFilter::folded(const QString& text) const {
    const bool ascii =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    QString result;
    if (ascii) {
        result.reserve(text.size());
        for (const QChar c : text) {
            if (c == QLatin1Char('I'))
                result += m_foldedCapitalI;
            else
                result += c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? c.toLower() : c;
        }
        return result;
    }
    for (const CharacterSpan& span : characterSpans(text))
        result += foldedCaseAndDiacritics(text.mid(span.start, span.end - span.start), m_locale);
    return result;
}

} // namespace tavrel
