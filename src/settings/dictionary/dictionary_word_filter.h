#pragma once

#include <QLocale>
#include <QStringList>

namespace tavrel {

// The words containing the trimmed query, ignoring case and diacritics under the locale, in
// their order; all words for a blank query.
QStringList filteredWords(const QStringList& words, const QString& query,
                          const QLocale& locale = QLocale());

} // namespace tavrel
