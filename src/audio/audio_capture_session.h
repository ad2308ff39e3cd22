#pragma once

#include "audio/audio_level_meter.h"
#include "core/async/chunk_stream.h"
#include "core/clock.h"
#include "platform/audio_hardware.h"

#include <QByteArray>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrel {

class AudioConverter;

// The sink of one recording: converts the device's buffers, meters them, notices the first
// sound, cuts the audio into chunks of at least 1600 bytes, yields them on the stream, keeps a
// copy of everything yielded and finishes the stream exactly once. Survives capture restarts.
class AudioCaptureSession : public std::enable_shared_from_this<AudioCaptureSession> {
public:
    static constexpr qsizetype minimumChunkBytes = 1600;

    using LevelHandler = std::function<void(float)>;
    using SoundHandler = std::function<void(std::weak_ptr<AudioCaptureSession>)>;

    // onLevel and onSound are called on the capture queue; uptime comes from clock.
    AudioCaptureSession(ChunkWriter continuation, LevelHandler onLevel, SoundHandler onSound,
                        const Clock& clock);

    // Capture queue: one input cycle of the device.
    void handleInput(const AudioBufferList& buffers, const AudioInputTime& time,
                     const AudioFormat& format, AudioConverter& converter);

    // Any thread: ends the stream (with error when given) unless it has ended already, then
    // runs the stop handlers. Audio still pending below a chunk is dropped.
    void finish(std::exception_ptr error = nullptr);

    // Main thread: asks the capture to end with the buffer that covers stopHostTime and to call
    // onFinish once it has. Returns true, without keeping onFinish, when already finished.
    // A later request keeps the first stop moment and adds its handler.
    bool requestStop(Clock::Instant stopHostTime, std::function<void()> onFinish);

    // Everything yielded so far, concatenated.
    QByteArray recordedAudio() const;
    bool isFinished() const;

    // Capture queue: after a restart, the next non-zero sample counts as first sound again.
    void resetDeliveredSound() { m_hasDeliveredSound = false; }

private:
    struct StopState {
        std::optional<Clock::Instant> stopHostTime;
        std::vector<std::function<void()>> onFinish;
        bool isFinished = false;
        QByteArray recordedAudio;
    };

    bool isFinalBuffer(const AudioInputTime& time, std::size_t frames, double sampleRate) const;
    void detectSound(const QByteArray& block);
    void appendChunk(const QByteArray& block, bool isFinal);
    static void run(std::vector<std::function<void()>> handlers);

    ChunkWriter m_continuation;
    LevelHandler m_onLevel;
    SoundHandler m_onSound;
    const Clock& m_clock;

    mutable std::mutex m_mutex;
    StopState m_state;

    // Capture queue only.
    bool m_hasDeliveredSound = false;
    QByteArray m_pendingChunk;
    AudioLevelMeter m_levelMeter;
};

} // namespace tavrel
