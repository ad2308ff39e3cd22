#pragma once

namespace tavrel {

// The desktop's wish for less motion in the interface.
class MotionPreference {
public:
    virtual ~MotionPreference() = default;

    // False when the desktop does not say (motion allowed).
    virtual bool prefersReducedMotion() const = 0;

    static MotionPreference& system();
};

} // namespace tavrel
