#pragma once

#include "core/async/chunk_stream.h"

#include <QByteArray>
#include <QCoroTask>
#include <functional>

namespace tavrel {

// The microphone as the dictation session sees it.
class AudioRecordingServicing {
public:
    using LevelCallback = std::function<void(float)>;
    using ReadinessCallback = std::function<void(bool)>;

    virtual ~AudioRecordingServicing() = default;

    // Called on the main thread with the input level while recording.
    void setOnAudioLevelUpdate(LevelCallback callback) {
        m_onAudioLevelUpdate = std::move(callback);
    }
    const LevelCallback& onAudioLevelUpdate() const { return m_onAudioLevelUpdate; }

    // Called on the main thread when the input starts (true) or stops (false) delivering
    // usable audio during a recording.
    void setOnInputReadinessChange(ReadinessCallback callback) {
        m_onInputReadinessChange = std::move(callback);
    }
    const ReadinessCallback& onInputReadinessChange() const { return m_onInputReadinessChange; }

    virtual bool isInputReady() const = 0;

    // Starts recording; the stream yields 16 kHz mono s16le chunks and ends (or fails) when the
    // recording stops or is cancelled. Throws an Error whose description is fit for the user.
    virtual ChunkReader startRecording() = 0;
    // Stops the recording, ends the stream and returns all audio of the recording.
    virtual QCoro::Task<QByteArray> stopRecording() = 0;
    // Stops without result, failing the stream with a cancellation; no-op when not recording.
    virtual void cancelRecording() = 0;

protected:
    LevelCallback m_onAudioLevelUpdate;
    ReadinessCallback m_onInputReadinessChange;
};

} // namespace tavrel
