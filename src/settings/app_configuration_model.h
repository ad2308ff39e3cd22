#pragma once

#include "platform/accessibility_permission_service.h"
#include "platform/microphone_permission_service.h"

#include <QObject>
#include <QThreadPool>

namespace tavrel {

// The one observable pair of permission flags; observers hear only real changes. The reads can
// be slow (sound server, accessibility bus), so refresh() runs them off the main thread.
class AppConfigurationModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool microphoneGranted READ microphoneGranted WRITE setMicrophoneGranted NOTIFY
                   microphoneGrantedChanged)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted WRITE setAccessibilityGranted
                   NOTIFY accessibilityGrantedChanged)

public:
    // Reads both permissions at once (before any window shows) and refreshes whenever the
    // application becomes active.
    AppConfigurationModel(MicrophonePermissionService microphone,
                          AccessibilityPermissionService accessibility, QObject* parent = nullptr);

    ~AppConfigurationModel() override;

    static AppConfigurationModel& shared();

    bool microphoneGranted() const { return m_microphoneGranted; }
    bool accessibilityGranted() const { return m_accessibilityGranted; }
    void setMicrophoneGranted(bool granted);
    void setAccessibilityGranted(bool granted);

    const MicrophonePermissionService& microphonePermissionService() const { return m_microphone; }
    const AccessibilityPermissionService& accessibilityPermissionService() const {
        return m_accessibility;
    }

    // Reads both permissions on a worker thread and sets the flags on the main thread. A refresh
    // asked for while one runs starts once that one is done.
    void refresh();
    bool isRefreshing() const { return m_isRefreshing; }

Q_SIGNALS:
    void microphoneGrantedChanged(bool granted);
    void accessibilityGrantedChanged(bool granted);

private:
    struct Reading {
        bool microphone = false;
        bool accessibility = false;
    };

    static Reading read(const MicrophonePermissionService& microphone,
                        const AccessibilityPermissionService& accessibility);
    void apply(Reading reading);
    void startRead();

    bool m_microphoneGranted = false;
    bool m_accessibilityGranted = false;
    MicrophonePermissionService m_microphone;
    AccessibilityPermissionService m_accessibility;
    bool m_isRefreshing = false;
    bool m_refreshAgain = false;
    // One reader at a time; waited for on destruction so no read outlives the services.
    QThreadPool m_reader;
};

} // namespace tavrel
