#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QWidget;

namespace tavrel {

class AppConfigurationModel;

// Keeps the permission flags current while a window shows them: a refresh when the widget is
// shown or its window gains focus, and every interval while it is shown and a permission is
// missing, or always while onboarding is shown (a grant or a revocation made in another program
// arrives without any event of ours, and onboarding must notice both).
class PermissionRefreshSchedule : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultInterval{2000};

    PermissionRefreshSchedule(AppConfigurationModel& model, QWidget* watched,
                              std::chrono::milliseconds interval = defaultInterval);

    bool isPolling() const { return m_timer.isActive(); }
    // Whether to poll while both permissions are granted too.
    void setPollsWhileGranted(bool polls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePolling();

    AppConfigurationModel& m_model;
    QWidget* m_watched;
    QTimer m_timer;
    bool m_pollsWhileGranted = false;
};

} // namespace tavrel
