#include "audio/recording_error.h"

namespace tavrel {

namespace {

QString describe(RecordingError::Code code) {
    switch (code) {
    case RecordingError::Code::microphonePermissionMissing:
        return QStringLiteral("Microphone permission is not granted");
    case RecordingError::Code::alreadyRecording:
        return QStringLiteral("A recording is already in progress");
    case RecordingError::Code::failedToCreateRecorder:
        return QStringLiteral("No microphone device detected");
    case RecordingError::Code::notRecording:
        return QStringLiteral("No active recording");
    }
    return {};
}

} // namespace

RecordingError::RecordingError(Code code) : Error(describe(code)), m_code(code) {}

QString RecordingError::userFacingDescription() const {
    return localizedDescription();
}

} // namespace tavrel
