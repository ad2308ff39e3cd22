#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tavrel {

// date relative to now in the locale's words, in the largest calendar unit that differs, spelt
// out ("2 hours ago"), with the language's names where it has them ("yesterday").
QString relativeDateText(const QDateTime& date, const QDateTime& now,
                         const QLocale& locale = QLocale());

} // namespace tavrel
