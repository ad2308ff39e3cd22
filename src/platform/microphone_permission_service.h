#pragma once

#include "platform/microphone_authorization.h"

namespace tavrel {

// The microphone authorisation status, the access request and the sound settings.
class MicrophonePermissionService {
public:
    explicit MicrophonePermissionService(MicrophoneAuthorization& authorization)
        : m_authorization(&authorization) {}

    MicrophoneAuthorizationStatus authorizationStatus() const { return m_authorization->status(); }
    // The completion runs on the main thread with the granted flag.
    void requestAccess(std::function<void(bool)> completion) const {
        m_authorization->requestAccess(std::move(completion));
    }
    void openMicrophoneSettings() const { m_authorization->openSettings(); }

private:
    MicrophoneAuthorization* m_authorization;
};

} // namespace tavrel
