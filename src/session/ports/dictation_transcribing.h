#pragma once

#include "core/async/chunk_stream.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <stop_token>

namespace tavrel {

// The transcription entry as the dictation session sees it.
class DictationTranscribing {
public:
    virtual ~DictationTranscribing() = default;

    // Reads the audio stream (16 kHz mono s16le) and returns the finished transcript (trimmed,
    // snippets applied, possibly empty). Cancelling token stops its network work.
    virtual QCoro::Task<QString> transcribeDictation(ChunkReader audio, std::stop_token token) = 0;
    // True for a network error other than cancellation and for a provider answer with status
    // 429 or 500 and above.
    virtual bool isRetryableTranscriptionError(const std::exception_ptr& error) const = 0;
};

} // namespace tavrel
