#pragma once

#include "platform/accessibility_trust.h"

namespace tavrel {

// Trusted while the session's accessibility bus reports itself enabled (org.a11y.Status).
class AtspiBusTrust final : public AccessibilityTrust {
public:
    bool isTrusted() const override;
    void requestTrust() override;
};

} // namespace tavrel
