#include "settings/app_configuration_model.h"

#include "core/log.h"

#include <QGuiApplication>

namespace tavrel {

namespace {
const Logger log("AppConfigurationModel");
}

AppConfigurationModel::AppConfigurationModel(MicrophonePermissionService microphone,
                                             AccessibilityPermissionService accessibility,
                                             QObject* parent)
    : QObject(parent), m_microphone(microphone), m_accessibility(accessibility) {
    refresh();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        refresh();
                });
    }
}

AppConfigurationModel& AppConfigurationModel::shared() {
    static auto* model =
        new AppConfigurationModel(MicrophonePermissionService(MicrophoneAuthorization::system()),
                                  AccessibilityPermissionService(AccessibilityTrust::system()));
    return *model;
}

void AppConfigurationModel::setMicrophoneGranted(bool granted) {
    if (m_microphoneGranted == granted)
        return;
    m_microphoneGranted = granted;
    Q_EMIT microphoneGrantedChanged(granted);
}

void AppConfigurationModel::setAccessibilityGranted(bool granted) {
    if (m_accessibilityGranted == granted)
        return;
    m_accessibilityGranted = granted;
    Q_EMIT accessibilityGrantedChanged(granted);
}

void AppConfigurationModel::refresh() {
    const bool microphone =
        m_microphone.authorizationStatus() == MicrophoneAuthorizationStatus::authorized;
    const bool accessibility = m_accessibility.isTrusted();
    const auto text = [](bool flag) {
        return flag ? QStringLiteral("true") : QStringLiteral("false");
    };
    log.info(
        QStringLiteral("micGranted=%1 axGranted=%2").arg(text(microphone), text(accessibility)));
    setMicrophoneGranted(microphone);
    setAccessibilityGranted(accessibility);
}

} // namespace tavrel
