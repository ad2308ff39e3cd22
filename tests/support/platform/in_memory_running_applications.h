#pragma once

#include "platform/running_applications.h"

#include <QHash>

namespace tavrel {

class InMemoryRunningApplications final : public RunningApplications {
public:
    std::optional<RunningApplication> application(qint64 processId) override {
        if (const auto it = applications.constFind(processId); it != applications.cend())
            return *it;
        return std::nullopt;
    }

    QHash<qint64, RunningApplication> applications;
};

} // namespace tavrel
