#include "platform/linux/pulse_audio_hardware.h"

#include "platform/linux/pulse_client.h"

#include <pulse/pulseaudio.h>

namespace tavrel {

namespace {

constexpr pa_usec_t serverTimeout = 2 * PA_USEC_PER_SEC;
constexpr pa_usec_t fragmentDuration = 10 * PA_USEC_PER_MSEC;
constexpr pa_sample_spec recordSpec{PA_SAMPLE_S16LE, 16000, 1};

AudioFormat recordFormat() {
    return AudioFormat{static_cast<double>(recordSpec.rate), 1, AudioSampleFormat::int16, true};
}

template <typename Info> struct Query {
    explicit Query(pa_threaded_mainloop* loop) : mainloop(loop) {}

    pa_threaded_mainloop* mainloop;
    std::optional<Info> info;
    bool done = false;

    void finish() {
        done = true;
        pa_threaded_mainloop_signal(mainloop, 0);
    }
};

PulseAudioHardware::SourceInfo sourceFrom(const pa_source_info& info) {
    const char* bus = pa_proplist_gets(info.proplist, PA_PROP_DEVICE_BUS);
    return {
        info.index,     info.name ? info.name : "",      info.monitor_of_sink != PA_INVALID_INDEX,
        bus ? bus : "", info.state == PA_SOURCE_RUNNING, info.sample_spec.rate};
}

void onSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* query = static_cast<Query<PulseAudioHardware::SourceInfo>*>(userdata);
    if (eol != 0 || !info)
        return query->finish();
    query->info = sourceFrom(*info);
}

void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* query = static_cast<Query<PulseAudioHardware::SinkInfo>*>(userdata);
    if (eol != 0 || !info)
        return query->finish();
    query->info = PulseAudioHardware::SinkInfo{info->index, info->sample_spec.rate};
}

void onServerInfo(pa_context*, const pa_server_info* info, void* userdata) {
    auto* query = static_cast<Query<PulseAudioHardware::ServerInfo>*>(userdata);
    if (info) {
        query->info = PulseAudioHardware::ServerInfo{
            info->default_source_name ? info->default_source_name : "",
            info->default_sink_name ? info->default_sink_name : ""};
    }
    query->finish();
}

void onTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
    auto* query = static_cast<Query<bool>*>(userdata);
    query->finish();
}

void signalMainloop(pa_stream*, void* userdata) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

} // namespace

struct PulseAudioHardware::Proc {
    AudioDeviceId device;
    std::string sourceName;
    InputProc proc;
    pa_stream* stream = nullptr;

    static void onRead(pa_stream* stream, size_t, void* userdata) {
        auto* self = static_cast<Proc*>(userdata);
        while (pa_stream_readable_size(stream) > 0) {
            const void* data = nullptr;
            size_t size = 0;
            if (pa_stream_peek(stream, &data, &size) < 0 || size == 0)
                return;
            // A hole (no data but a size) is skipped like an empty device buffer.
            if (data)
                self->deliver(stream, data, size);
            pa_stream_drop(stream);
        }
    }

    void deliver(pa_stream* stream, const void* data, size_t size) {
        // The latency is how long ago the first sample at the read position was captured.
        AudioInputTime time;
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
            const Clock::Duration age = std::chrono::microseconds(latency);
            time.hostTime = Clock::system().now() + (negative ? age : -age);
        }
        proc(AudioBufferList{{data, size, 1}}, time);
    }

    void close() {
        if (!stream)
            return;
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            pa_stream_disconnect(stream);
    }
};

// Takes the main loop's lock, except on the capture queue itself, which already holds it.
class PulseAudioHardware::Lock {
public:
    explicit Lock(pa_threaded_mainloop* mainloop)
        : m_mainloop(mainloop), m_locked(!pa_threaded_mainloop_in_thread(mainloop)) {
        if (m_locked)
            pa_threaded_mainloop_lock(m_mainloop);
    }
    ~Lock() {
        if (m_locked)
            pa_threaded_mainloop_unlock(m_mainloop);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* m_mainloop;
    bool m_locked;
};

PulseAudioHardware::PulseAudioHardware() = default;

PulseAudioHardware::~PulseAudioHardware() {
    if (!m_mainloop)
        return;
    {
        Lock lock(m_mainloop);
        m_listeners.clear();
        for (auto& [id, proc] : m_procs) {
            proc->close();
            if (proc->stream)
                pa_stream_unref(proc->stream);
        }
        m_procs.clear();
        dropContextLocked();
    }
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
}

bool PulseAudioHardware::ensureMainloop() {
    if (!m_mainloop)
        m_mainloop = startThreadedMainloop("tavrel.audio-capture");
    return m_mainloop != nullptr;
}

void PulseAudioHardware::onContextState(pa_context* context, void* userdata) {
    auto* self = static_cast<PulseAudioHardware*>(userdata);
    const auto state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        self->m_wasReady = true;
    } else if (!PA_CONTEXT_IS_GOOD(state) && self->m_wasReady) {
        // The server went away: a recording must learn that its input is gone.
        self->m_wasReady = false;
        self->notifyLocked(std::nullopt);
    }
    pa_threaded_mainloop_signal(self->m_mainloop, 0);
}

void PulseAudioHardware::onSubscription(pa_context*, int event, std::uint32_t index,
                                        void* userdata) {
    auto* self = static_cast<PulseAudioHardware*>(userdata);
    const int facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER)
        self->notifyLocked(std::nullopt);
    else if (facility == PA_SUBSCRIPTION_EVENT_SOURCE && type != PA_SUBSCRIPTION_EVENT_NEW)
        self->notifyLocked(index);
}

void PulseAudioHardware::notifyLocked(std::optional<AudioDeviceId> device) {
    for (const auto& [id, entry] : m_listeners) {
        if (entry.first == device)
            entry.second();
    }
}

void PulseAudioHardware::dropContextLocked() {
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
    m_wasReady = false;
}

bool PulseAudioHardware::waitLocked(const std::function<bool()>& isDone) {
    Query<bool> timer{m_mainloop};
    pa_time_event* event =
        pa_context_rttime_new(m_context, pa_rtclock_now() + serverTimeout, onTimeout, &timer);
    while (!isDone() && !timer.done && m_context &&
           PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        pa_threaded_mainloop_wait(m_mainloop);
    if (event)
        pa_threaded_mainloop_get_api(m_mainloop)->time_free(event);
    return isDone();
}

bool PulseAudioHardware::connectLocked() {
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return true;
    dropContextLocked();
    m_context = newTavrelContext(m_mainloop);
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, onContextState, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* self) {
            onSubscription(context, static_cast<int>(event), index, self);
        },
        this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropContextLocked();
        return false;
    }
    const bool ready = waitLocked([this] {
        const auto state = pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!ready || pa_context_get_state(m_context) != PA_CONTEXT_READY) {
        dropContextLocked();
        return false;
    }
    const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER |
                                                          PA_SUBSCRIPTION_MASK_SOURCE);
    if (pa_operation* operation = pa_context_subscribe(m_context, mask, nullptr, nullptr))
        pa_operation_unref(operation);
    return true;
}

template <typename QueryType>
void PulseAudioHardware::runLocked(pa_operation* operation, QueryType& query) {
    if (!operation)
        return;
    const bool answered = waitLocked(
        [&] { return query.done || pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    // A server that does not answer in time is treated as gone; the next call reconnects.
    if (!answered)
        dropContextLocked();
}

std::optional<PulseAudioHardware::ServerInfo> PulseAudioHardware::serverInfoLocked() {
    if (!connectLocked())
        return std::nullopt;
    Query<ServerInfo> query{m_mainloop};
    runLocked(pa_context_get_server_info(m_context, onServerInfo, &query), query);
    return query.info;
}

std::optional<PulseAudioHardware::SourceInfo>
PulseAudioHardware::sourceLocked(AudioDeviceId device) {
    if (!connectLocked())
        return std::nullopt;
    Query<SourceInfo> query{m_mainloop};
    runLocked(pa_context_get_source_info_by_index(m_context, device, onSourceInfo, &query), query);
    return query.info;
}

std::optional<PulseAudioHardware::SourceInfo>
PulseAudioHardware::sourceLocked(const std::string& name) {
    if (name.empty() || !connectLocked())
        return std::nullopt;
    Query<SourceInfo> query{m_mainloop};
    runLocked(pa_context_get_source_info_by_name(m_context, name.c_str(), onSourceInfo, &query),
              query);
    return query.info;
}

std::optional<PulseAudioHardware::SinkInfo> PulseAudioHardware::sinkLocked(AudioDeviceId device) {
    if (!connectLocked())
        return std::nullopt;
    Query<SinkInfo> query{m_mainloop};
    runLocked(pa_context_get_sink_info_by_index(m_context, device, onSinkInfo, &query), query);
    return query.info;
}

std::optional<PulseAudioHardware::SinkInfo>
PulseAudioHardware::sinkLocked(const std::string& name) {
    if (name.empty() || !connectLocked())
        return std::nullopt;
    Query<SinkInfo> query{m_mainloop};
    runLocked(pa_context_get_sink_info_by_name(m_context, name.c_str(), onSinkInfo, &query), query);
    return query.info;
}

std::optional<PulseAudioHardware::SourceInfo>
PulseAudioHardware::recordableSource(AudioDeviceId device) {
    if (!ensureMainloop())
        return std::nullopt;
    Lock lock(m_mainloop);
    auto source = sourceLocked(device);
    // A monitor records the desktop's own output, never the user.
    if (!source || source->monitorsSink)
        return std::nullopt;
    return source;
}

bool PulseAudioHardware::isMicrophoneAuthorized() {
    if (!ensureMainloop())
        return false;
    Lock lock(m_mainloop);
    return connectLocked();
}

std::optional<AudioDeviceId> PulseAudioHardware::defaultInputDevice() {
    if (!ensureMainloop())
        return std::nullopt;
    Lock lock(m_mainloop);
    auto server = serverInfoLocked();
    if (!server)
        return std::nullopt;
    auto source = sourceLocked(server->defaultSource);
    if (!source || source->monitorsSink)
        return std::nullopt;
    return source->index;
}

std::optional<AudioFormat> PulseAudioHardware::deviceInputFormat(AudioDeviceId device) {
    if (!recordableSource(device))
        return std::nullopt;
    return recordFormat();
}

std::optional<AudioTransport> PulseAudioHardware::inputTransport(AudioDeviceId device) {
    auto source = recordableSource(device);
    if (!source)
        return std::nullopt;
    if (source->bus == "bluetooth")
        return AudioTransport::bluetooth;
    if (source->bus == "usb")
        return AudioTransport::usb;
    if (source->bus == "pci" || source->bus == "platform")
        return AudioTransport::builtIn;
    return AudioTransport::other;
}

std::optional<bool> PulseAudioHardware::isInputRunningSomewhere(AudioDeviceId device) {
    auto source = recordableSource(device);
    if (!source)
        return std::nullopt;
    return source->running;
}

std::optional<double> PulseAudioHardware::inputNominalSampleRate(AudioDeviceId device) {
    auto source = recordableSource(device);
    if (!source)
        return std::nullopt;
    return static_cast<double>(source->rate);
}

std::optional<AudioDeviceId> PulseAudioHardware::defaultOutputDevice() {
    if (!ensureMainloop())
        return std::nullopt;
    Lock lock(m_mainloop);
    auto server = serverInfoLocked();
    if (!server)
        return std::nullopt;
    auto sink = sinkLocked(server->defaultSink);
    if (!sink)
        return std::nullopt;
    return sink->index;
}

std::optional<double> PulseAudioHardware::outputNominalSampleRate(AudioDeviceId device) {
    if (!ensureMainloop())
        return std::nullopt;
    Lock lock(m_mainloop);
    auto sink = sinkLocked(device);
    if (!sink)
        return std::nullopt;
    return static_cast<double>(sink->rate);
}

std::optional<AudioInputProcId> PulseAudioHardware::createInputProc(AudioDeviceId device,
                                                                    InputProc proc) {
    auto source = recordableSource(device);
    if (!source)
        return std::nullopt;
    Lock lock(m_mainloop);
    if (!connectLocked())
        return std::nullopt;
    pa_stream* stream = pa_stream_new(m_context, "Dictation", &recordSpec, nullptr);
    if (!stream)
        return std::nullopt;
    auto entry = std::make_unique<Proc>(Proc{device, source->name, std::move(proc), stream});
    pa_stream_set_state_callback(stream, signalMainloop, m_mainloop);
    pa_stream_set_read_callback(stream, Proc::onRead, entry.get());
    const auto id = m_nextId++;
    m_procs.emplace(id, std::move(entry));
    return id;
}

bool PulseAudioHardware::startDevice(AudioDeviceId, AudioInputProcId proc) {
    if (!m_mainloop)
        return false;
    Lock lock(m_mainloop);
    auto entry = m_procs.find(proc);
    if (entry == m_procs.end() || !m_context)
        return false;
    pa_stream* stream = entry->second->stream;
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(fragmentDuration, &recordSpec));
    // Never moved to another source behind our back: device changes are ours to handle.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                       PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream, entry->second->sourceName.c_str(), &attributes, flags) < 0)
        return false;
    waitLocked([stream] {
        const auto state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

void PulseAudioHardware::stopDevice(AudioDeviceId, AudioInputProcId proc) {
    if (!m_mainloop)
        return;
    Lock lock(m_mainloop);
    auto entry = m_procs.find(proc);
    if (entry != m_procs.end())
        entry->second->close();
}

void PulseAudioHardware::destroyInputProc(AudioDeviceId, AudioInputProcId proc) {
    if (!m_mainloop)
        return;
    Lock lock(m_mainloop);
    auto entry = m_procs.find(proc);
    if (entry == m_procs.end())
        return;
    entry->second->close();
    pa_stream_unref(entry->second->stream);
    m_procs.erase(entry);
}

void PulseAudioHardware::runOnCaptureQueue(std::function<void()> fn) {
    if (!ensureMainloop())
        return;
    auto* task = new std::function<void()>(std::move(fn));
    Lock lock(m_mainloop);
    pa_mainloop_api_once(
        pa_threaded_mainloop_get_api(m_mainloop),
        [](pa_mainloop_api*, void* userdata) {
            auto* queued = static_cast<std::function<void()>*>(userdata);
            (*queued)();
            delete queued;
        },
        task);
}

std::optional<AudioListenerId> PulseAudioHardware::addDefaultInputListener(Listener listener) {
    if (!ensureMainloop())
        return std::nullopt;
    Lock lock(m_mainloop);
    const auto id = m_nextId++;
    m_listeners.emplace(id, std::make_pair(std::nullopt, std::move(listener)));
    return id;
}

std::optional<AudioListenerId> PulseAudioHardware::addDeviceListener(AudioDeviceId device,
                                                                     Listener listener) {
    if (!ensureMainloop())
        return std::nullopt;
    Lock lock(m_mainloop);
    const auto id = m_nextId++;
    m_listeners.emplace(id,
                        std::make_pair(std::optional<AudioDeviceId>(device), std::move(listener)));
    return id;
}

void PulseAudioHardware::removeListener(AudioListenerId listener) {
    if (!m_mainloop)
        return;
    Lock lock(m_mainloop);
    m_listeners.erase(listener);
}

AudioHardware& AudioHardware::system() {
    static PulseAudioHardware hardware;
    return hardware;
}

} // namespace tavrel
