#include "settings/text_insertion/relative_date_text.h"

#include <memory>
#include <unicode/calendar.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>

namespace tavrel {

namespace {

struct UnitField {
    UCalendarDateFields field;
    URelativeDateTimeUnit unit;
};

constexpr UnitField units[] = {
    {UCAL_YEAR, UDAT_REL_UNIT_YEAR},         {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
    {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
    {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},  {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
    {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
};

icu::Locale icuLocale(const QLocale& locale) {
    // The C locale has no words of its own; English stands for it.
    if (locale.language() == QLocale::C)
        return icu::Locale::getEnglish();
    return icu::Locale(locale.name().toUtf8().constData());
}

QString toQString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

QString relativeDateText(const QDateTime& date, const QDateTime& now, const QLocale& locale) {
    const icu::Locale language = icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), language, status));
    if (U_FAILURE(status))
        return {};
    const bool past = date <= now;
    const UDate start = UDate((past ? date : now).toMSecsSinceEpoch());
    const UDate end = UDate((past ? now : date).toMSecsSinceEpoch());
    calendar->setTime(start, status);
    double offset = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const UnitField& candidate : units) {
        const int32_t difference = calendar->fieldDifference(end, candidate.field, status);
        if (U_FAILURE(status))
            return {};
        if (difference != 0) {
            offset = past ? -difference : difference;
            unit = candidate.unit;
            break;
        }
    }
    icu::RelativeDateTimeFormatter formatter(language, nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    formatter.format(offset, unit, text, status);
    return U_FAILURE(status) ? QString() : toQString(text);
}

} // namespace tavrel
