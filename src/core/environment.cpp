#include "core/environment.h"

#include "core/build_config.h"
#include "core/settings_store.h"

namespace tavrel {

QString rawValue(APIEnvironment environment) {
    return environment == APIEnvironment::staging ? QStringLiteral("staging")
                                                  : QStringLiteral("production");
}

QUrl baseURL(APIEnvironment environment) {
    return QUrl(environment == APIEnvironment::staging ? QLatin1String(buildconfig::stagingURL)
                                                       : QLatin1String(buildconfig::productionURL));
}

APIEnvironment currentAPIEnvironment(const SettingsStore& userDefaults) {
    return userDefaults.string(QStringLiteral("api.environment")) == QStringLiteral("staging")
               ? APIEnvironment::staging
               : APIEnvironment::production;
}

APIEnvironment currentAPIEnvironment() {
    return currentAPIEnvironment(SettingsStore::standard());
}

const QSet<QString>& developerAccountEmails() {
    static const QSet<QString> emails = [] {
        QSet<QString> set;
        const auto list = QString::fromUtf8(buildconfig::developerAccounts)
                              .split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const auto& email : list)
            set.insert(email);
        return set;
    }();
    return emails;
}

QVariantMap mainBundleInfo() {
    return {{QStringLiteral("CFBundleName"), QString::fromLatin1(buildconfig::appName)},
            {QStringLiteral("CFBundleShortVersionString"),
             QString::fromLatin1(buildconfig::appVersion)}};
}

namespace {

QString textEntry(const QVariantMap& info, const QString& key, const QString& fallback) {
    const QVariant value = info.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

} // namespace

QString appBundleName(const QVariantMap& info) {
    return textEntry(info, QStringLiteral("CFBundleName"), QStringLiteral("app"));
}

QString appVersionString(const QVariantMap& info) {
    return textEntry(info, QStringLiteral("CFBundleShortVersionString"), QStringLiteral("?"));
}

} // namespace tavrel
