#pragma once

#include "audio/recording_error.h"
#include "core/clock.h"
#include "platform/audio_hardware.h"
#include "session/ports/audio_recording_servicing.h"

#include <chrono>
#include <memory>
#include <stop_token>

namespace tavrel {

class AudioCaptureSession;
class AudioDeviceChangeObserver;
class DeviceCapture;

// Records the default input for one dictation at a time. Lives on the main thread; the device's
// input procedure and the change listeners run on the hardware's capture queue and every effect
// they have comes back to the main thread.
class AudioRecordingService final : public AudioRecordingServicing {
public:
    using RecordingError = tavrel::RecordingError;

    static constexpr std::chrono::milliseconds stopFallbackDelay{1000};
    static constexpr std::chrono::milliseconds bluetoothWarmUpDelay{1200};
    static constexpr int maximumCaptureRestarts = 3;

    explicit AudioRecordingService(AudioHardware& hardware, Clock& clock = Clock::system());
    ~AudioRecordingService() override;
    AudioRecordingService(const AudioRecordingService&) = delete;
    AudioRecordingService& operator=(const AudioRecordingService&) = delete;

    // 16 kHz, mono, signed 16-bit little-endian.
    static AudioFormat targetFormat();

    bool isInputReady() const override { return m_isInputReady; }
    bool isRecording() const { return m_isRecording; }

    ChunkReader startRecording() override;
    QCoro::Task<QByteArray> stopRecording() override;
    void cancelRecording() override;

private:
    std::shared_ptr<AudioCaptureSession> makeSession(ChunkWriter writer);
    AudioDeviceChangeObserver& deviceChangeObserver();
    void teardownCapture();
    void endRecording();
    void setInputReady(bool ready);
    void beginBluetoothWarmUp(const std::shared_ptr<AudioCaptureSession>& session);
    void scheduleStopFallback(const std::shared_ptr<AudioCaptureSession>& session);
    void scheduleDeviceChangeHandling();
    void handleDeviceChange();
    void restartCapture(const std::shared_ptr<AudioCaptureSession>& session,
                        std::optional<AudioDeviceId> device);
    void after(Clock::Duration delay, std::function<void()> action);

    AudioHardware& m_hardware;
    Clock& m_clock;
    std::unique_ptr<DeviceCapture> m_deviceCapture;
    std::shared_ptr<AudioCaptureSession> m_captureSession;
    std::unique_ptr<AudioDeviceChangeObserver> m_deviceChangeObserver;
    bool m_isDeviceChangeHandlingScheduled = false;
    int m_captureRestarts = 0;
    int m_captureGeneration = 0;
    bool m_isRecording = false;
    bool m_isInputReady = false;
    // Callbacks posted from the capture queue and timers hold this weakly.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    // Stops the delayed actions' waits when the service goes, so none waits forever.
    std::stop_source m_delays;
};

} // namespace tavrel
