#pragma once

#include "platform/audio_hardware.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

namespace tavrel {

// The sound server through the PulseAudio client API (PipeWire serves it too). Its threaded
// main loop is the capture queue "tavrel.audio-capture". Sources are recorded as 16 kHz mono
// s16le, the server resampling and mixing down; sources that monitor a sink are never offered.
// Server round trips from the main thread are bounded so a hung server cannot freeze it.
class PulseAudioHardware final : public AudioHardware {
public:
    PulseAudioHardware();
    ~PulseAudioHardware() override;
    PulseAudioHardware(const PulseAudioHardware&) = delete;
    PulseAudioHardware& operator=(const PulseAudioHardware&) = delete;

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

    struct SourceInfo {
        AudioDeviceId index = 0;
        std::string name;
        bool monitorsSink = false;
        std::string bus;
        bool running = false;
        std::uint32_t rate = 0;
    };
    struct SinkInfo {
        AudioDeviceId index = 0;
        std::uint32_t rate = 0;
    };
    struct ServerInfo {
        std::string defaultSource;
        std::string defaultSink;
    };
    struct Proc;

private:
    class Lock;

    bool ensureMainloop();
    bool connectLocked();
    void dropContextLocked();
    bool waitLocked(const std::function<bool()>& isDone);
    // Runs a server query whose callback fills query and sets query.done.
    template <typename Query> void runLocked(pa_operation* operation, Query& query);
    std::optional<ServerInfo> serverInfoLocked();
    std::optional<SourceInfo> sourceLocked(AudioDeviceId device);
    std::optional<SourceInfo> sourceLocked(const std::string& name);
    std::optional<SinkInfo> sinkLocked(AudioDeviceId device);
    std::optional<SinkInfo> sinkLocked(const std::string& name);
    std::optional<SourceInfo> recordableSource(AudioDeviceId device);
    void notifyLocked(std::optional<AudioDeviceId> device);

    static void onContextState(pa_context* context, void* userdata);
    static void onSubscription(pa_context* context, int event, std::uint32_t index, void* userdata);

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    bool m_wasReady = false;
    // Guarded by the main loop's lock.
    std::map<AudioInputProcId, std::unique_ptr<Proc>> m_procs;
    std::map<AudioListenerId, std::pair<std::optional<AudioDeviceId>, Listener>> m_listeners;
    std::uint64_t m_nextId = 1;
};

} // namespace tavrel
