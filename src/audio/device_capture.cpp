#include "audio/device_capture.h"

#include "audio/audio_capture_session.h"
#include "audio/audio_converter.h"
#include "audio/recording_error.h"

namespace tavrel {

DeviceCapture::DeviceCapture(AudioHardware& hardware, AudioDeviceId device,
                             std::shared_ptr<AudioCaptureSession> session)
    : m_hardware(hardware), m_device(device) {
    const RecordingError failure(RecordingError::Code::failedToCreateRecorder);
    auto format = hardware.deviceInputFormat(device);
    if (!format)
        throw failure;
    m_format = *format;
    std::shared_ptr<AudioConverter> converter = AudioConverter::create(m_format);
    if (!converter)
        throw failure;
    auto proc = hardware.createInputProc(
        device, [session = std::move(session), converter,
                 format = m_format](const AudioBufferList& buffers, const AudioInputTime& time) {
            session->handleInput(buffers, time, format, *converter);
        });
    if (!proc)
        throw failure;
    if (!hardware.startDevice(device, *proc)) {
        hardware.runOnCaptureQueue(
            [&hardware, device, id = *proc] { hardware.destroyInputProc(device, id); });
        throw failure;
    }
    m_procID = proc;
}

bool DeviceCapture::formatStillMatches() const {
    auto format = m_hardware.deviceInputFormat(m_device);
    return format && *format == m_format;
}

bool needsBluetoothWarmUp(AudioHardware& hardware, AudioDeviceId device) {
    if (hardware.inputTransport(device) != AudioTransport::bluetooth)
        return false;
    auto running = hardware.isInputRunningSomewhere(device);
    if (!running || *running)
        return false;
    auto output = hardware.defaultOutputDevice();
    if (!output)
        return false;
    const double outputRate = hardware.outputNominalSampleRate(*output).value_or(0);
    const double inputRate = hardware.inputNominalSampleRate(device).value_or(0);
    return outputRate != inputRate;
}

} // namespace tavrel
