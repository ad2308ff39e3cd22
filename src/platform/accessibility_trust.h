#pragma once

namespace tavrel {

// Whether Tavrel may read and write other applications' text through the accessibility bus.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    virtual bool isTrusted() const = 0;
    // Asks for trust; on Linux this switches accessibility on for the session.
    virtual void requestTrust() = 0;

    static AccessibilityTrust& system();
};

} // namespace tavrel
