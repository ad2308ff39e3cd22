#pragma once

#include "platform/running_applications.h"

namespace tavrel {

// Names a process after the desktop entry whose StartupWMClass or program matches its
// executable (/proc/<pid>/exe), or after the executable itself; the application's name comes
// from the entry, else from its accessibility object.
class DesktopEntryApplications final : public RunningApplications {
public:
    std::optional<RunningApplication> application(qint64 processId) override;
};

} // namespace tavrel
