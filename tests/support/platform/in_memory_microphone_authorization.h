#pragma once

#include "core/main_thread.h"
#include "platform/microphone_authorization.h"

namespace tavrel {

class InMemoryMicrophoneAuthorization final : public MicrophoneAuthorization {
public:
    MicrophoneAuthorizationStatus status() const override { return currentStatus; }
    void requestAccess(std::function<void(bool)> completion) override {
        ++requestCount;
        if (grantOnRequest)
            currentStatus = MicrophoneAuthorizationStatus::authorized;
        const bool granted = currentStatus == MicrophoneAuthorizationStatus::authorized;
        postToMain([completion = std::move(completion), granted] { completion(granted); });
    }
    void openSettings() override { ++openSettingsCount; }

    MicrophoneAuthorizationStatus currentStatus = MicrophoneAuthorizationStatus::notDetermined;
    bool grantOnRequest = false;
    int requestCount = 0;
    int openSettingsCount = 0;
};

} // namespace tavrel
