#pragma once

#include "platform/motion_preference.h"

namespace tavrel {

class InMemoryMotionPreference final : public MotionPreference {
public:
    bool prefersReducedMotion() const override { return reduceMotion; }

    bool reduceMotion = false;
};

} // namespace tavrel
