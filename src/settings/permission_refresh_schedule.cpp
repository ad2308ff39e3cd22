#include "settings/permission_refresh_schedule.h"

#include "settings/app_configuration_model.h"

#include <QEvent>
#include <QWidget>

namespace tavrel {

PermissionRefreshSchedule::PermissionRefreshSchedule(AppConfigurationModel& model, QWidget* watched,
                                                     std::chrono::milliseconds interval)
    : QObject(watched), m_model(model), m_watched(watched) {
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, &m_model, &AppConfigurationModel::refresh);
    connect(&model, &AppConfigurationModel::microphoneGrantedChanged, this,
            &PermissionRefreshSchedule::updatePolling);
    connect(&model, &AppConfigurationModel::accessibilityGrantedChanged, this,
            &PermissionRefreshSchedule::updatePolling);
    watched->installEventFilter(this);
    updatePolling();
}

bool PermissionRefreshSchedule::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::Show:
            m_model.refresh();
            updatePolling();
            break;
        case QEvent::Hide:
            updatePolling();
            break;
        case QEvent::ActivationChange:
            if (m_watched->isActiveWindow())
                m_model.refresh();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PermissionRefreshSchedule::setPollsWhileGranted(bool polls) {
    m_pollsWhileGranted = polls;
    updatePolling();
}

void PermissionRefreshSchedule::updatePolling() {
    const bool missing = !m_model.microphoneGranted() || !m_model.accessibilityGranted();
    if (m_watched->isVisible() && (missing || m_pollsWhileGranted)) {
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

} // namespace tavrel
