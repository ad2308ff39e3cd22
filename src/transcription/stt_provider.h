#pragma once

#include "core/async/chunk_stream.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <stop_token>

namespace tavrel {

// A speech-to-text service client. The audio is 16 kHz mono signed 16-bit little-endian PCM.
class STTProvider {
public:
    virtual ~STTProvider() = default;

    // Reads the provider's API key before the audio, then the audio stream (only this call
    // reads it), and returns the service's text unchanged. Fails with TranscriptionError, the
    // HTTP client's NetworkError, a cancellation or the audio stream's own error. The client
    // must outlive the returned task.
    virtual QCoro::Task<QString> transcribe(ChunkReader audio, QStringList keyterms,
                                            std::stop_token token = {}) = 0;
};

} // namespace tavrel
