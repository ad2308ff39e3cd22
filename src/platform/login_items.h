#pragma once

#include "core/errors.h"

namespace tavrel {

// Names and numbers: src/platform/README.md.
enum class LoginItemStatus { notRegistered, enabled, requiresApproval, notFound };

// A failure of the login-item service; codes follow the platform's service-management codes
// (6: not registered, 12: already registered) so callers keep one rule for both desktops.
class LoginItemError : public Error {
public:
    enum Code { jobNotFound = 6, alreadyRegistered = 12, writeFailed = 1000 };

    LoginItemError(int code, QString description) : Error(std::move(description)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// Starting Tavrel when the user logs in.
class LoginItems {
public:
    virtual ~LoginItems() = default;

    virtual LoginItemStatus status() const = 0;
    // Both throw Error (LoginItemError for the service's own codes).
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
    // Shows the user where login items are kept; false when nothing could be opened.
    virtual bool openSettings() = 0;

    static LoginItems& system();
};

} // namespace tavrel
