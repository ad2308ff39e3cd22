#pragma once

#include "platform/login_items.h"

#include <optional>

namespace tavrel {

class InMemoryLoginItems final : public LoginItems {
public:
    LoginItemStatus status() const override { return currentStatus; }
    void registerItem() override {
        if (registerFailure)
            throw *registerFailure;
        currentStatus = LoginItemStatus::enabled;
    }
    void unregisterItem() override {
        if (unregisterFailure)
            throw *unregisterFailure;
        currentStatus = LoginItemStatus::notRegistered;
    }

    LoginItemStatus currentStatus = LoginItemStatus::notRegistered;
    std::optional<LoginItemError> registerFailure;
    std::optional<LoginItemError> unregisterFailure;
};

} // namespace tavrel
