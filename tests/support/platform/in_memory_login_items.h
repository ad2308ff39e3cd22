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

    bool openSettings() override {
        ++settingsOpened;
        return true;
    }

    LoginItemStatus currentStatus = LoginItemStatus::notRegistered;
    std::optional<LoginItemError> registerFailure;
    std::optional<LoginItemError> unregisterFailure;
    int settingsOpened = 0;
};

} // namespace tavrel
