#include "settings/permission_grants.h"

#include "core/background_work.h"
#include "core/log.h"
#include "settings/app_configuration_model.h"

#include <QPointer>

namespace tavrel {

void grantMicrophone(AppConfigurationModel& model, const Logger& log) {
    const MicrophonePermissionService service = model.microphonePermissionService();
    runInBackground(
        &model, [service] { return service.authorizationStatus(); },
        [&model, &log, service](MicrophoneAuthorizationStatus status) {
            switch (status) {
            case MicrophoneAuthorizationStatus::restricted:
            case MicrophoneAuthorizationStatus::denied:
                service.openMicrophoneSettings();
                return;
            case MicrophoneAuthorizationStatus::notDetermined: {
                QPointer<AppConfigurationModel> guard(&model);
                service.requestAccess([guard, &log](bool granted) {
                    log.info(QStringLiteral("microphone requestAccess granted=%1")
                                 .arg(granted ? QStringLiteral("true") : QStringLiteral("false")));
                    if (guard)
                        guard->refresh();
                });
                return;
            }
            case MicrophoneAuthorizationStatus::authorized:
                model.refresh();
                return;
            }
        });
}

void grantAccessibility(AppConfigurationModel& model) {
    const AccessibilityPermissionService service = model.accessibilityPermissionService();
    runInBackground(
        &model, [service] { service.requestTrust(); }, [&model] { model.refresh(); });
}

} // namespace tavrel
