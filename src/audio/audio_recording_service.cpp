#include "audio/audio_recording_service.h"

#include "audio/audio_capture_session.h"
#include "audio/audio_converter.h"
#include "audio/audio_device_change_observer.h"
#include "audio/device_capture.h"
#include "core/async/async_slot.h"
#include "core/async/task.h"
#include "core/main_thread.h"

namespace tavrel {

AudioRecordingService::AudioRecordingService(AudioHardware& hardware, Clock& clock)
    : m_hardware(hardware), m_clock(clock) {}

AudioRecordingService::~AudioRecordingService() {
    m_delays.request_stop();
    if (m_captureSession)
        m_captureSession->finish(std::make_exception_ptr(CancellationError()));
    teardownCapture();
}

AudioFormat AudioRecordingService::targetFormat() {
    return AudioConverter::targetFormat();
}

ChunkReader AudioRecordingService::startRecording() {
    if (!m_hardware.isMicrophoneAuthorized())
        throw RecordingError(RecordingError::Code::microphonePermissionMissing);
    if (m_isRecording)
        throw RecordingError(RecordingError::Code::alreadyRecording);
    auto device = m_hardware.defaultInputDevice();
    if (!device)
        throw RecordingError(RecordingError::Code::failedToCreateRecorder);
    // Asked before the capture starts: once it runs, the device is running somewhere.
    const bool needsWarmUp = needsBluetoothWarmUp(m_hardware, *device);

    auto [writer, reader] = makeChunkStream();
    auto session = makeSession(writer);
    try {
        m_deviceCapture = std::make_unique<DeviceCapture>(m_hardware, *device, session);
    } catch (const RecordingError&) {
        session->finish(std::current_exception());
        throw;
    }
    m_captureSession = session;
    m_isRecording = true;
    m_captureRestarts = 0;
    ++m_captureGeneration;
    deviceChangeObserver().observe(*device);
    m_isInputReady = !needsWarmUp;
    if (needsWarmUp)
        beginBluetoothWarmUp(session);
    return std::move(reader);
}

std::shared_ptr<AudioCaptureSession> AudioRecordingService::makeSession(ChunkWriter writer) {
    std::weak_ptr<int> alive = m_lifetime;
    auto onLevel = [this, alive](float level) {
        postToMain([this, alive, level] {
            if (alive.expired() || !m_isInputReady)
                return;
            if (m_onAudioLevelUpdate)
                m_onAudioLevelUpdate(level);
        });
    };
    auto onSound = [this, alive](std::weak_ptr<AudioCaptureSession> session) {
        postToMain([this, alive, session] {
            if (alive.expired() || !m_captureSession || session.lock() != m_captureSession)
                return;
            if (!m_isInputReady)
                setInputReady(true);
        });
    };
    return std::make_shared<AudioCaptureSession>(std::move(writer), onLevel, onSound, m_clock);
}

QCoro::Task<QByteArray> AudioRecordingService::stopRecording() {
    if (!m_isRecording || !m_captureSession)
        throw RecordingError(RecordingError::Code::notRecording);
    std::weak_ptr<int> alive = m_lifetime;
    auto session = m_captureSession;
    const auto stopHostTime = m_clock.now();
    auto finished = AsyncSlot<void>::create();
    // Every stop keeps its own handler: a second stop while the first is waiting must not
    // take the first one's wake-up away.
    const bool alreadyFinished =
        session->requestStop(stopHostTime, [finished] { finished->complete(); });
    if (!alreadyFinished) {
        scheduleStopFallback(session);
        co_await finished->wait();
    }
    // Only the recording this stop was asked for is ended; a newer one is left alone.
    if (!alive.expired() && m_isRecording && m_captureSession == session)
        endRecording();
    co_return session->recordedAudio();
}

void AudioRecordingService::cancelRecording() {
    if (!m_isRecording)
        return;
    if (m_captureSession)
        m_captureSession->finish(std::make_exception_ptr(CancellationError()));
    if (m_isRecording)
        endRecording();
}

void AudioRecordingService::endRecording() {
    teardownCapture();
    ++m_captureGeneration;
    m_captureSession.reset();
    m_isRecording = false;
}

void AudioRecordingService::teardownCapture() {
    if (m_deviceCapture && m_deviceCapture->procID()) {
        const auto device = m_deviceCapture->device();
        const auto proc = *m_deviceCapture->procID();
        m_hardware.stopDevice(device, proc);
        AudioHardware& hardware = m_hardware;
        m_hardware.runOnCaptureQueue(
            [&hardware, device, proc] { hardware.destroyInputProc(device, proc); });
        m_deviceCapture->clearProcID();
    }
    m_deviceCapture.reset();
}

void AudioRecordingService::setInputReady(bool ready) {
    m_isInputReady = ready;
    if (m_onInputReadinessChange)
        m_onInputReadinessChange(ready);
}

void AudioRecordingService::after(Clock::Duration delay, std::function<void()> action) {
    Clock& clock = m_clock;
    spawnMain([&clock, delay, stop = m_delays.get_token(),
               action = std::move(action)](std::stop_token) -> QCoro::Task<void> {
        co_await clock.sleep(delay, stop);
        action();
    });
}

void AudioRecordingService::scheduleStopFallback(
    const std::shared_ptr<AudioCaptureSession>& session) {
    std::weak_ptr<int> alive = m_lifetime;
    std::weak_ptr<AudioCaptureSession> weakSession = session;
    // Ends the recording when no buffer reaching the stop moment arrives in time.
    after(stopFallbackDelay, [alive, weakSession] {
        if (alive.expired())
            return;
        if (auto session = weakSession.lock())
            session->finish();
    });
}

void AudioRecordingService::beginBluetoothWarmUp(
    const std::shared_ptr<AudioCaptureSession>& session) {
    std::weak_ptr<int> alive = m_lifetime;
    std::weak_ptr<AudioCaptureSession> weakSession = session;
    const int generation = m_captureGeneration;
    after(bluetoothWarmUpDelay, [this, alive, weakSession, generation] {
        if (alive.expired() || generation != m_captureGeneration || !m_captureSession ||
            weakSession.lock() != m_captureSession || m_isInputReady)
            return;
        setInputReady(true);
    });
}

AudioDeviceChangeObserver& AudioRecordingService::deviceChangeObserver() {
    if (!m_deviceChangeObserver) {
        std::weak_ptr<int> alive = m_lifetime;
        m_deviceChangeObserver =
            std::make_unique<AudioDeviceChangeObserver>(m_hardware, [this, alive] {
                postToMain([this, alive] {
                    if (!alive.expired())
                        scheduleDeviceChangeHandling();
                });
            });
    }
    return *m_deviceChangeObserver;
}

void AudioRecordingService::scheduleDeviceChangeHandling() {
    if (!m_captureSession || m_isDeviceChangeHandlingScheduled)
        return;
    m_isDeviceChangeHandlingScheduled = true;
    // One more turn, so that every notification already on its way is handled at once.
    std::weak_ptr<int> alive = m_lifetime;
    postToMain([this, alive] {
        if (alive.expired())
            return;
        m_isDeviceChangeHandlingScheduled = false;
        handleDeviceChange();
    });
}

void AudioRecordingService::handleDeviceChange() {
    if (!m_isRecording || !m_captureSession || !m_deviceCapture)
        return;
    if (m_captureRestarts >= maximumCaptureRestarts)
        return;
    auto device = m_hardware.defaultInputDevice();
    if (device && *device == m_deviceCapture->device()) {
        if (!m_deviceCapture->formatStillMatches())
            restartCapture(m_captureSession, device);
        return;
    }
    restartCapture(m_captureSession, device);
}

void AudioRecordingService::restartCapture(const std::shared_ptr<AudioCaptureSession>& session,
                                           std::optional<AudioDeviceId> device) {
    ++m_captureRestarts;
    ++m_captureGeneration;
    teardownCapture();
    m_hardware.runOnCaptureQueue([session] { session->resetDeliveredSound(); });
    const RecordingError failure(RecordingError::Code::failedToCreateRecorder);
    if (!device) {
        session->finish(std::make_exception_ptr(failure));
        return;
    }
    // Asked before the new capture starts, as at the start of a recording.
    const bool needsWarmUp = needsBluetoothWarmUp(m_hardware, *device);
    try {
        m_deviceCapture = std::make_unique<DeviceCapture>(m_hardware, *device, session);
    } catch (const RecordingError&) {
        session->finish(std::make_exception_ptr(failure));
        return;
    }
    deviceChangeObserver().observe(*device);
    if (needsWarmUp) {
        if (m_isInputReady)
            setInputReady(false);
        beginBluetoothWarmUp(session);
    }
}

} // namespace tavrel
