#pragma once

#include "platform/audio_hardware.h"

#include <memory>
#include <optional>

namespace tavrel {

class AudioCaptureSession;

// One running input procedure on one device, feeding a session through a converter built for
// the device's format. Stopping it is the recording service's teardown.
class DeviceCapture {
public:
    // Starts the device; throws RecordingError(failedToCreateRecorder) when it cannot.
    DeviceCapture(AudioHardware& hardware, AudioDeviceId device,
                  std::shared_ptr<AudioCaptureSession> session);

    AudioDeviceId device() const { return m_device; }
    const AudioFormat& format() const { return m_format; }
    const std::optional<AudioInputProcId>& procID() const { return m_procID; }
    void clearProcID() { m_procID.reset(); }

    // Whether the device still delivers the format this capture was built for.
    bool formatStillMatches() const;

private:
    AudioHardware& m_hardware;
    AudioDeviceId m_device;
    AudioFormat m_format;
    std::optional<AudioInputProcId> m_procID;
};

// A Bluetooth input that nothing records from yet, at another rate than the default output,
// delivers silence for a while after it starts.
bool needsBluetoothWarmUp(AudioHardware& hardware, AudioDeviceId device);

} // namespace tavrel
