#pragma once

#include "platform/microphone_authorization.h"

namespace tavrel {

class PulseMicrophoneAuthorization final : public MicrophoneAuthorization {
public:
    MicrophoneAuthorizationStatus status() const override;
    void requestAccess(std::function<void(bool)> completion) override;
    void openSettings() override;
};

} // namespace tavrel
