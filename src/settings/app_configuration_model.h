#pragma once

#include "platform/accessibility_permission_service.h"
#include "platform/microphone_permission_service.h"

#include <QObject>

namespace tavrel {

// The one observable pair of permission flags; observers hear only real changes.
class AppConfigurationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool microphoneGranted READ microphoneGranted WRITE setMicrophoneGranted NOTIFY
                   microphoneGrantedChanged)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted WRITE setAccessibilityGranted
                   NOTIFY accessibilityGrantedChanged)

public:
    // Reads both permissions at once and again whenever the application becomes active.
    AppConfigurationModel(MicrophonePermissionService microphone,
                          AccessibilityPermissionService accessibility, QObject* parent = nullptr);

    static AppConfigurationModel& shared();

    bool microphoneGranted() const { return m_microphoneGranted; }
    bool accessibilityGranted() const { return m_accessibilityGranted; }
    void setMicrophoneGranted(bool granted);
    void setAccessibilityGranted(bool granted);

    const MicrophonePermissionService& microphonePermissionService() const { return m_microphone; }
    const AccessibilityPermissionService& accessibilityPermissionService() const {
        return m_accessibility;
    }

    void refresh();

Q_SIGNALS:
    void microphoneGrantedChanged(bool granted);
    void accessibilityGrantedChanged(bool granted);

private:
    bool m_microphoneGranted = false;
    bool m_accessibilityGranted = false;
    MicrophonePermissionService m_microphone;
    AccessibilityPermissionService m_accessibility;
};

} // namespace tavrel
