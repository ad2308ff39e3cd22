#pragma once

#include "platform/accessibility_trust.h"

namespace tavrel {

class InMemoryAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted() const override { return trusted; }
    void requestTrust() override {
        ++requestCount;
        trusted = trusted || grantOnRequest;
    }

    bool trusted = false;
    bool grantOnRequest = false;
    int requestCount = 0;
};

} // namespace tavrel
