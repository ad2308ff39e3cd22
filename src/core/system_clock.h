#pragma once

#include "core/clock.h"

namespace tavrel {

class SystemClock final : public Clock {
public:
    Instant now() const override;
    Instant bootNow() const override;
    QCoro::Task<void> sleep(Duration duration, std::stop_token token) override;
};

} // namespace tavrel
