#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tavrel {

// The languages each model accepts, sorted by their names in the user's locale. Sorted once,
// on first use; a later change of locale does not re-sort them.
const QStringList& scribeLanguageCodes();
const QStringList& voxtralLanguageCodes();

// The locale's name of the language, capitalised by the locale's rules; the code itself when
// the locale has no name for it.
QString languageDisplayName(const QString& code, const QLocale& locale = QLocale());
// Sorts codes by their display names, with the locale's collation.
QStringList sortedByLanguageName(QStringList codes, const QLocale& locale = QLocale());

} // namespace tavrel
