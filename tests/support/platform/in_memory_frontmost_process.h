#pragma once

#include "platform/frontmost_process.h"

namespace tavrel {

class InMemoryFrontmostProcess final : public FrontmostProcess {
public:
    std::optional<qint64> processId() override { return frontmost; }

    std::optional<qint64> frontmost;
};

} // namespace tavrel
