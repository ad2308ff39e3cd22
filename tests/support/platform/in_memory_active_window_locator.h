#pragma once

#include "platform/active_window_locator.h"

namespace tavrel {

class InMemoryActiveWindowLocator final : public ActiveWindowLocator {
public:
    std::optional<QRect> activeWindowFrame() const override { return frame; }

    std::optional<QRect> frame;
};

} // namespace tavrel
