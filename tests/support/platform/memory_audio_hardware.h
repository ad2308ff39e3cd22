#pragma once

#include "platform/audio_hardware.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace tavrel {

// A sound system in memory: tests add devices, switch the defaults and feed input buffers,
// which reach the input procedures on a worker thread standing for the capture queue.
class MemoryAudioHardware final : public AudioHardware {
public:
    struct InputDevice {
        AudioFormat format;
        AudioTransport transport = AudioTransport::builtIn;
        double nominalSampleRate = 48000;
        bool runningSomewhere = false;
    };

    MemoryAudioHardware();
    ~MemoryAudioHardware() override;

    // Test controls, main thread. Changes notify the listeners on the capture queue.
    void setAuthorized(bool authorized);
    void addInputDevice(AudioDeviceId device, InputDevice description);
    void addOutputDevice(AudioDeviceId device, double nominalSampleRate);
    void setDefaultInputDevice(std::optional<AudioDeviceId> device);
    void setDefaultOutputDevice(std::optional<AudioDeviceId> device);
    void setInputFormat(AudioDeviceId device, AudioFormat format);
    // The device leaves; when it was the default input there is none afterwards.
    void removeInputDevice(AudioDeviceId device);
    void failNextProcCreation();
    void failNextStart();

    // Feeds one input cycle to the started procedures of the device (any thread).
    void deliver(AudioDeviceId device, QByteArray interleaved,
                 std::optional<Clock::Instant> hostTime);
    // A cycle of one buffer per channel, for devices that are not interleaved.
    void deliverBuffers(AudioDeviceId device, std::vector<QByteArray> buffers,
                        std::optional<Clock::Instant> hostTime);
    // Blocks until the capture queue has run everything queued so far.
    void waitUntilIdle();

    bool isStarted(AudioDeviceId device) const;
    // Input procedures not destroyed yet.
    int liveProcCount() const;
    int listenerCount() const;

    bool isMicrophoneAuthorized() override;
    std::optional<AudioDeviceId> defaultInputDevice() override;
    std::optional<AudioFormat> deviceInputFormat(AudioDeviceId device) override;
    std::optional<AudioTransport> inputTransport(AudioDeviceId device) override;
    std::optional<bool> isInputRunningSomewhere(AudioDeviceId device) override;
    std::optional<double> inputNominalSampleRate(AudioDeviceId device) override;
    std::optional<AudioDeviceId> defaultOutputDevice() override;
    std::optional<double> outputNominalSampleRate(AudioDeviceId device) override;
    std::optional<AudioInputProcId> createInputProc(AudioDeviceId device, InputProc proc) override;
    bool startDevice(AudioDeviceId device, AudioInputProcId proc) override;
    void stopDevice(AudioDeviceId device, AudioInputProcId proc) override;
    void destroyInputProc(AudioDeviceId device, AudioInputProcId proc) override;
    void runOnCaptureQueue(std::function<void()> fn) override;
    std::optional<AudioListenerId> addDefaultInputListener(Listener listener) override;
    std::optional<AudioListenerId> addDeviceListener(AudioDeviceId device,
                                                     Listener listener) override;
    void removeListener(AudioListenerId listener) override;

private:
    struct Proc {
        AudioDeviceId device;
        std::shared_ptr<InputProc> proc;
        bool started = false;
    };
    struct ListenerEntry {
        std::optional<AudioDeviceId> device; // absent: the default input
        std::shared_ptr<Listener> listener;
    };

    void notify(std::optional<AudioDeviceId> device);
    void runQueue();

    mutable std::mutex m_mutex;
    std::mutex m_procRunMutex;
    bool m_authorized = true;
    std::map<AudioDeviceId, InputDevice> m_inputs;
    std::map<AudioDeviceId, double> m_outputs;
    std::optional<AudioDeviceId> m_defaultInput;
    std::optional<AudioDeviceId> m_defaultOutput;
    std::map<AudioInputProcId, Proc> m_procs;
    std::map<AudioListenerId, ListenerEntry> m_listeners;
    std::uint64_t m_nextId = 1;
    bool m_failNextProcCreation = false;
    bool m_failNextStart = false;

    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace tavrel
