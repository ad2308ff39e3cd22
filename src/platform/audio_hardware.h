#pragma once

#include "core/clock.h"
#include "platform/audio_format.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavrel {

using AudioDeviceId = std::uint32_t;
using AudioInputProcId = std::uint64_t;
using AudioListenerId = std::uint64_t;

enum class AudioTransport { builtIn, usb, bluetooth, other };

// One buffer of a device's input cycle; valid only during the input procedure's call.
struct AudioBufferView {
    const void* data = nullptr;
    std::size_t byteSize = 0;
    int channels = 0;
};

using AudioBufferList = std::vector<AudioBufferView>;

// When the first sample of an input buffer was captured, on the host clock (Clock::now() of
// the system clock); absent when the device could not tell.
struct AudioInputTime {
    std::optional<Clock::Instant> hostTime;
};

// The sound system as the recorder needs it: the default input, its format, running input
// procedures and change notifications. Input procedures, listeners and runOnCaptureQueue all run
// on one serial queue of the implementation, the capture queue. Everything else is called on the
// main thread.
class AudioHardware {
public:
    using InputProc = std::function<void(const AudioBufferList&, const AudioInputTime&)>;
    using Listener = std::function<void()>;

    virtual ~AudioHardware() = default;

    // The sound system answers; there is no other permission to ask for.
    virtual bool isMicrophoneAuthorized() = 0;

    // The default input that may be recorded; absent when there is none, when it cannot be
    // read, or when the default source only monitors an output.
    virtual std::optional<AudioDeviceId> defaultInputDevice() = 0;
    // The format in which the device's input procedure receives its buffers.
    virtual std::optional<AudioFormat> deviceInputFormat(AudioDeviceId device) = 0;
    virtual std::optional<AudioTransport> inputTransport(AudioDeviceId device) = 0;
    // Whether any process is recording from the device right now.
    virtual std::optional<bool> isInputRunningSomewhere(AudioDeviceId device) = 0;
    virtual std::optional<double> inputNominalSampleRate(AudioDeviceId device) = 0;
    virtual std::optional<AudioDeviceId> defaultOutputDevice() = 0;
    virtual std::optional<double> outputNominalSampleRate(AudioDeviceId device) = 0;

    // Registers proc for the device; it is called on the capture queue once started.
    virtual std::optional<AudioInputProcId> createInputProc(AudioDeviceId device,
                                                            InputProc proc) = 0;
    virtual bool startDevice(AudioDeviceId device, AudioInputProcId proc) = 0;
    // After it returns the procedure is not called again.
    virtual void stopDevice(AudioDeviceId device, AudioInputProcId proc) = 0;
    // Only on the capture queue.
    virtual void destroyInputProc(AudioDeviceId device, AudioInputProcId proc) = 0;

    // Queues fn on the capture queue, behind every input block already queued there.
    virtual void runOnCaptureQueue(std::function<void()> fn) = 0;

    // Called on the capture queue whenever the default input may have changed.
    virtual std::optional<AudioListenerId> addDefaultInputListener(Listener listener) = 0;
    // Called on the capture queue when the device's format or configuration changes or it leaves.
    virtual std::optional<AudioListenerId> addDeviceListener(AudioDeviceId device,
                                                             Listener listener) = 0;
    virtual void removeListener(AudioListenerId listener) = 0;

    // The desktop's sound server.
    static AudioHardware& system();
};

} // namespace tavrel
