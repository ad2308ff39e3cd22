#include "audio/audio_capture_session.h"

#include "audio/audio_converter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace tavrel {

namespace {

static_assert(std::endian::native == std::endian::little, "blocks are read as host samples");

std::span<const std::int16_t> samplesOf(const QByteArray& block) {
    return {reinterpret_cast<const std::int16_t*>(block.constData()),
            static_cast<std::size_t>(block.size() / 2)};
}

} // namespace

AudioCaptureSession::AudioCaptureSession(ChunkWriter continuation, LevelHandler onLevel,
                                         SoundHandler onSound, const Clock& clock)
    : m_continuation(std::move(continuation)), m_onLevel(std::move(onLevel)),
      m_onSound(std::move(onSound)), m_clock(clock) {}

void AudioCaptureSession::handleInput(const AudioBufferList& buffers, const AudioInputTime& time,
                                      const AudioFormat& format, AudioConverter& converter) {
    if (buffers.empty() || !buffers.front().data || buffers.front().byteSize == 0)
        return;
    // Only the first buffer is read: for a device with one buffer per channel that is the
    // first channel, which is what its reduced format describes.
    const auto& first = buffers.front();
    if (first.channels != format.channelsPerBuffer() || format.bytesPerFrame() == 0)
        return;
    const std::size_t frames = first.byteSize / format.bytesPerFrame();
    if (frames == 0)
        return;

    QByteArray block = converter.convert(first.data, frames);
    const bool isFinal = isFinalBuffer(time, frames, format.sampleRate);
    if (isFinal)
        block.append(converter.drain());

    const float level = AudioLevelMeter::level(samplesOf(block));
    if (auto report = m_levelMeter.process(level, m_clock.now().count()); report && m_onLevel)
        m_onLevel(*report);
    detectSound(block);
    appendChunk(block, isFinal);
}

bool AudioCaptureSession::isFinalBuffer(const AudioInputTime& time, std::size_t frames,
                                        double sampleRate) const {
    std::optional<Clock::Instant> stopHostTime;
    {
        std::lock_guard lock(m_mutex);
        stopHostTime = m_state.stopHostTime;
    }
    if (!stopHostTime)
        return false;
    if (!time.hostTime)
        return true;
    const auto duration = std::chrono::duration_cast<Clock::Duration>(
        std::chrono::duration<double>(static_cast<double>(frames) / sampleRate));
    return *time.hostTime + duration >= *stopHostTime;
}

void AudioCaptureSession::detectSound(const QByteArray& block) {
    if (m_hasDeliveredSound)
        return;
    const auto samples = samplesOf(block);
    if (std::none_of(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }))
        return;
    m_hasDeliveredSound = true;
    if (m_onSound)
        m_onSound(weak_from_this());
}

void AudioCaptureSession::appendChunk(const QByteArray& block, bool isFinal) {
    m_pendingChunk.append(block);
    if (!isFinal && m_pendingChunk.size() < minimumChunkBytes)
        return;
    QByteArray chunk = std::exchange(m_pendingChunk, QByteArray());
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(m_mutex);
        if (m_state.isFinished)
            return;
        if (!chunk.isEmpty()) {
            m_state.recordedAudio.append(chunk);
            m_continuation.yield(std::move(chunk));
        }
        if (isFinal) {
            m_state.isFinished = true;
            m_continuation.finish();
            handlers = std::exchange(m_state.onFinish, {});
        }
    }
    run(std::move(handlers));
}

void AudioCaptureSession::finish(std::exception_ptr error) {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(m_mutex);
        if (m_state.isFinished)
            return;
        m_state.isFinished = true;
        if (error)
            m_continuation.fail(std::move(error));
        else
            m_continuation.finish();
        handlers = std::exchange(m_state.onFinish, {});
    }
    run(std::move(handlers));
}

bool AudioCaptureSession::requestStop(Clock::Instant stopHostTime, std::function<void()> onFinish) {
    std::lock_guard lock(m_mutex);
    if (m_state.isFinished)
        return true;
    if (!m_state.stopHostTime)
        m_state.stopHostTime = stopHostTime;
    m_state.onFinish.push_back(std::move(onFinish));
    return false;
}

QByteArray AudioCaptureSession::recordedAudio() const {
    std::lock_guard lock(m_mutex);
    return m_state.recordedAudio;
}

bool AudioCaptureSession::isFinished() const {
    std::lock_guard lock(m_mutex);
    return m_state.isFinished;
}

void AudioCaptureSession::run(std::vector<std::function<void()>> handlers) {
    for (auto& handler : handlers)
        handler();
}

} // namespace tavrel
