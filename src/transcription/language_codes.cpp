#include "transcription/language_codes.h"

#include "core/unicode_text.h"

#include <algorithm>
#include <memory>
#include <unicode/coll.h>
#include <unicode/locdspnm.h>
#include <unicode/unistr.h>

namespace tavrel {

namespace {

const QStringList scribeCodes{
    QStringLiteral("af"), QStringLiteral("ar"), QStringLiteral("bg"), QStringLiteral("bn"),
    QStringLiteral("ca"), QStringLiteral("cs"), QStringLiteral("cy"), QStringLiteral("da"),
    QStringLiteral("de"), QStringLiteral("el"), QStringLiteral("en"), QStringLiteral("es"),
    QStringLiteral("et"), QStringLiteral("eu"), QStringLiteral("fa"), QStringLiteral("fi"),
    QStringLiteral("fr"), QStringLiteral("ga"), QStringLiteral("gl"), QStringLiteral("gu"),
    QStringLiteral("he"), QStringLiteral("hi"), QStringLiteral("hr"), QStringLiteral("hu"),
    QStringLiteral("id"), QStringLiteral("is"), QStringLiteral("it"), QStringLiteral("ja"),
    QStringLiteral("kn"), QStringLiteral("ko"), QStringLiteral("lt"), QStringLiteral("lv"),
    QStringLiteral("ml"), QStringLiteral("mr"), QStringLiteral("ms"), QStringLiteral("nl"),
    QStringLiteral("no"), QStringLiteral("pa"), QStringLiteral("pl"), QStringLiteral("pt"),
    QStringLiteral("ro"), QStringLiteral("ru"), QStringLiteral("sk"), QStringLiteral("sl"),
    QStringLiteral("sr"), QStringLiteral("sv"), QStringLiteral("sw"), QStringLiteral("ta"),
    QStringLiteral("te"), QStringLiteral("th"), QStringLiteral("tl"), QStringLiteral("tr"),
    QStringLiteral("uk"), QStringLiteral("ur"), QStringLiteral("vi"), QStringLiteral("zh"),
};

const QStringList voxtralCodes{
    QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
    QStringLiteral("fr"), QStringLiteral("hi"), QStringLiteral("it"), QStringLiteral("ja"),
    QStringLiteral("ko"), QStringLiteral("nl"), QStringLiteral("pt"), QStringLiteral("ru"),
    QStringLiteral("zh"),
};

// Each word capitalised as the locale writes it ("norwegian" -> "Norwegian").
QString capitalised(const icu::UnicodeString& name, const icu::Locale& locale) {
    icu::UnicodeString title = name;
    return fromIcu(title.toTitle(nullptr, locale, U_TITLECASE_NO_LOWERCASE));
}

} // namespace

QString languageDisplayName(const QString& code, const QLocale& locale) {
    const icu::Locale displayLocale = icuLocale(locale);
    std::unique_ptr<icu::LocaleDisplayNames> names(
        icu::LocaleDisplayNames::createInstance(displayLocale, ULDN_STANDARD_NAMES));
    icu::UnicodeString name;
    if (!names)
        return code;
    names->languageDisplayName(code.toLatin1().constData(), name);
    // Without a name ICU gives the code back.
    if (name.isBogus() || name.isEmpty() || fromIcu(name) == code)
        return code;
    return capitalised(name, displayLocale);
}

QStringList sortedByLanguageName(QStringList codes, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icuLocale(locale), status));
    QHash<QString, QString> names;
    for (const QString& code : codes)
        names.insert(code, languageDisplayName(code, locale));
    std::stable_sort(codes.begin(), codes.end(), [&](const QString& a, const QString& b) {
        if (!collator || U_FAILURE(status))
            return names.value(a).localeAwareCompare(names.value(b)) < 0;
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compare(toIcu(names.value(a)), toIcu(names.value(b)), compareStatus) ==
               UCOL_LESS;
    });
    return codes;
}

const QStringList& scribeLanguageCodes() {
    static const QStringList sorted = sortedByLanguageName(scribeCodes);
    return sorted;
}

const QStringList& voxtralLanguageCodes() {
    static const QStringList sorted = sortedByLanguageName(voxtralCodes);
    return sorted;
}

} // namespace tavrel
