#pragma once

#include "platform/login_items.h"

namespace tavrel {

// Registers or unregisters Tavrel as a login item; "already so" counts as success.
class LaunchAtLoginService {
public:
    explicit LaunchAtLoginService(LoginItems& service) : m_service(&service) {}

    LoginItemStatus status() const { return m_service->status(); }
    // Both throw the service's error, except the tolerated one.
    void registerItem() const;
    void unregisterItem() const;
    void openLoginItemsSettings() const { m_service->openSettings(); }

private:
    LoginItems* m_service;
};

} // namespace tavrel
