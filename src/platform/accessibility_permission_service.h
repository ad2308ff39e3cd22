#pragma once

#include "platform/accessibility_trust.h"

namespace tavrel {

// The process-trust check and the trust request.
class AccessibilityPermissionService {
public:
    explicit AccessibilityPermissionService(AccessibilityTrust& trust) : m_trust(&trust) {}

    bool isTrusted() const { return m_trust->isTrusted(); }
    void requestTrust() const { m_trust->requestTrust(); }

private:
    AccessibilityTrust* m_trust;
};

} // namespace tavrel
