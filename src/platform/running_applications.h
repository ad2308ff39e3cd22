#pragma once

#include <QString>
#include <optional>

namespace tavrel {

// What the desktop knows of the application running as a process.
struct RunningApplication {
    // The desktop entry id when one belongs to the application, else the executable's name.
    std::optional<QString> bundleIdentifier;
    // The desktop entry's name, else the application's accessibility name.
    std::optional<QString> localizedName;

    bool operator==(const RunningApplication&) const = default;
};

class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    // Nothing when no running application has that process id.
    virtual std::optional<RunningApplication> application(qint64 processId) = 0;

    // Desktop entries and /proc.
    static RunningApplications& system();
};

} // namespace tavrel
