#pragma once

#include "platform/motion_preference.h"

namespace tavrel {

// GNOME's "enable-animations" (org.gnome.desktop.interface); the schema is looked up first, so
// a desktop without it reads as motion allowed instead of aborting the process.
class GSettingsMotionPreference final : public MotionPreference {
public:
    bool prefersReducedMotion() const override;
};

} // namespace tavrel
