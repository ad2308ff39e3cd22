#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <array>

namespace tavrel {

class SettingsStore;

// Which of the product's back ends the sign-in client talks to.
enum class APIEnvironment { production, staging };

constexpr std::array<APIEnvironment, 2> allAPIEnvironments{APIEnvironment::production,
                                                           APIEnvironment::staging};

QString rawValue(APIEnvironment environment);
// The base address of the environment's back end (build-time configuration).
QUrl baseURL(APIEnvironment environment);
// The environment in force: "staging" under "api.environment" exactly, production otherwise.
APIEnvironment currentAPIEnvironment(const SettingsStore& userDefaults);
APIEnvironment currentAPIEnvironment();

// Accounts that see the developer-only settings (build-time configuration, empty by default).
const QSet<QString>& developerAccountEmails();

// The application's information entries ("CFBundleName", "CFBundleShortVersionString").
QVariantMap mainBundleInfo();
// The name entry when it is a text, "app" otherwise.
QString appBundleName(const QVariantMap& info = mainBundleInfo());
// The short version entry when it is a text, "?" otherwise.
QString appVersionString(const QVariantMap& info = mainBundleInfo());

} // namespace tavrel
