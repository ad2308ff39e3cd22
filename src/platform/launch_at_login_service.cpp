#include "platform/launch_at_login_service.h"

namespace tavrel {

void LaunchAtLoginService::registerItem() const {
    try {
        m_service->registerItem();
    } catch (const LoginItemError& error) {
        if (error.code() != LoginItemError::alreadyRegistered)
            throw;
    }
}

void LaunchAtLoginService::unregisterItem() const {
    try {
        m_service->unregisterItem();
    } catch (const LoginItemError& error) {
        if (error.code() != LoginItemError::jobNotFound)
            throw;
    }
}

} // namespace tavrel
