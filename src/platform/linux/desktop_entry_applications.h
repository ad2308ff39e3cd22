#pragma once

#include "platform/running_applications.h"

#include <QHash>
#include <QPair>
#include <mutex>

namespace tavrel {

// Names a process after the desktop entry whose StartupWMClass or program matches its
// executable (/proc/<pid>/exe), or after the executable itself; the application's name comes
// from the entry, else from its accessibility object.
class DesktopEntryApplications final : public RunningApplications {
public:
    std::optional<RunningApplication> application(qint64 processId) override;

private:
    std::optional<QString> accessibilityNameOf(qint64 processId, const QString& executable);

    // Asking the accessibility bus walks every application on it: each process's name is asked
    // once, for as long as the process id runs the same program.
    std::mutex m_mutex;
    QHash<QPair<qint64, QString>, QString> m_accessibilityNames;
};

} // namespace tavrel
