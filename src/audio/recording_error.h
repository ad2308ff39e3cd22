#pragma once

#include "core/errors.h"

namespace tavrel {

// Why the recorder refused to start or stop; the description is shown to the user.
class RecordingError : public Error {
public:
    enum class Code {
        microphonePermissionMissing,
        alreadyRecording,
        failedToCreateRecorder,
        notRecording
    };

    explicit RecordingError(Code code);

    Code code() const { return m_code; }
    QString userFacingDescription() const override;

private:
    Code m_code;
};

} // namespace tavrel
