#include "settings/app_configuration_model.h"

#include "core/log.h"
#include "core/main_thread.h"

#include <QGuiApplication>
#include <QPointer>
#include <utility>

namespace tavrel {

namespace {
const Logger log("AppConfigurationModel");
}

AppConfigurationModel::AppConfigurationModel(MicrophonePermissionService microphone,
                                             AccessibilityPermissionService accessibility,
                                             QObject* parent)
    : QObject(parent), m_microphone(microphone), m_accessibility(accessibility) {
    m_reader.setMaxThreadCount(1);
    apply(read(m_microphone, m_accessibility));
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        refresh();
                });
    }
}

AppConfigurationModel::~AppConfigurationModel() {
    m_reader.waitForDone();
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
    if (m_isRefreshing) {
        m_refreshAgain = true;
        return;
    }
    startRead();
}

void AppConfigurationModel::startRead() {
    m_isRefreshing = true;
    QPointer<AppConfigurationModel> self(this);
    m_reader.start([self, microphone = m_microphone, accessibility = m_accessibility] {
        const Reading reading = read(microphone, accessibility);
        postToMain([self, reading] {
            if (!self)
                return;
            self->m_isRefreshing = false;
            self->apply(reading);
            if (std::exchange(self->m_refreshAgain, false))
                self->startRead();
        });
    });
}

AppConfigurationModel::Reading
AppConfigurationModel::read(const MicrophonePermissionService& microphone,
                            const AccessibilityPermissionService& accessibility) {
    return {microphone.authorizationStatus() == MicrophoneAuthorizationStatus::authorized,
            accessibility.isTrusted()};
}

void AppConfigurationModel::apply(Reading reading) {
    const auto text = [](bool flag) {
        return flag ? QStringLiteral("true") : QStringLiteral("false");
    };
    log.info(QStringLiteral("micGranted=%1 axGranted=%2")
                 .arg(text(reading.microphone), text(reading.accessibility)));
    setMicrophoneGranted(reading.microphone);
    setAccessibilityGranted(reading.accessibility);
}

} // namespace tavrel
