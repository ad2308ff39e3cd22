#include "platform/linux/pulse_cue_output.h"

#include "core/log.h"
#include "platform/linux/pulse_client.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <pulse/pulseaudio.h>
#include <set>
#include <utility>
#include <vector>

namespace tavrel {

namespace {

const Logger cueLog("CueOutput");

QString serverError(pa_context* context) {
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

// One loaded sound and the stream playing it now, if any. Plays are numbered: the sound is
// playing while the last play finished is older than the last play asked for. Everything but
// the two counters belongs to the playback thread, under its main loop's lock.
struct Voice {
    Voice(const QString& resourceName, PcmSound pcm)
        : name(resourceName.toUtf8()), samples(std::move(pcm.samples)) {
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = static_cast<std::uint32_t>(pcm.sampleRate);
        spec.channels = static_cast<std::uint8_t>(pcm.channels);
    }

    // Opens a stream for the current play; the server asks for the samples once it is ready.
    void open(pa_context* context) {
        waiting = false;
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, name.constData());
        stream = pa_stream_new_with_proplist(context, name.constData(), &spec, nullptr, properties);
        pa_proplist_free(properties);
        if (!stream)
            return end();
        written = 0;
        pa_stream_set_state_callback(stream, onState, this);
        pa_stream_set_write_callback(stream, onWrite, this);
        // The whole sound fits in the server's buffer, so it is written at once and starts
        // as soon as it is there.
        pa_buffer_attr attributes{};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.tlength = static_cast<std::uint32_t>(samples.size());
        attributes.prebuf = static_cast<std::uint32_t>(-1);
        attributes.minreq = static_cast<std::uint32_t>(-1);
        attributes.fragsize = static_cast<std::uint32_t>(-1);
        if (pa_stream_connect_playback(stream, nullptr, &attributes, PA_STREAM_NOFLAGS, nullptr,
                                       nullptr) < 0)
            end();
    }

    // Writes what the server asks for, at the play's volume; once all is written, the stream
    // drains and ends.
    void feed(std::size_t requested) {
        const std::size_t frame = pa_frame_size(&spec);
        const std::size_t size =
            std::min(requested, static_cast<std::size_t>(samples.size()) - written) / frame * frame;
        if (size > 0) {
            const auto chunk = scaled(written, size);
            if (pa_stream_write(stream, chunk.data(), size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return end();
            written += size;
        }
        if (written == static_cast<std::size_t>(samples.size()) && !drain) {
            drain = pa_stream_drain(stream, onDrained, this);
            if (!drain)
                end();
        }
    }

    std::vector<std::int16_t> scaled(std::size_t offset, std::size_t size) const {
        std::vector<std::int16_t> chunk(size / sizeof(std::int16_t));
        const char* from = samples.constData() + offset;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const auto sample = qFromLittleEndian<std::int16_t>(from + i * sizeof(std::int16_t));
            chunk[i] = qToLittleEndian(static_cast<std::int16_t>(std::lround(sample * volume)));
        }
        return chunk;
    }

    // Stops the current play, if any: its stream leaves the server.
    void end() {
        waiting = false;
        if (drain) {
            pa_operation_cancel(drain);
            pa_operation_unref(drain);
            drain = nullptr;
        }
        if (stream)
            release(std::exchange(stream, nullptr));
        finished.store(current);
    }

    // A stream the server is still making cannot be disconnected yet: it is once it is made.
    static void release(pa_stream* stream) {
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
            pa_stream_set_state_callback(stream, onAbandonedState, nullptr);
            return;
        }
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_READY)
            pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }

    static void onAbandonedState(pa_stream* stream, void*) {
        const auto state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) {
            pa_stream_disconnect(stream);
        } else if (!PA_STREAM_IS_GOOD(state)) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
        }
    }

    static void onState(pa_stream* stream, void* userdata) {
        auto* self = static_cast<Voice*>(userdata);
        if (stream != self->stream || PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            return;
        cueLog.error(
            QStringLiteral("Cue %1 not played: %2")
                .arg(QString::fromUtf8(self->name), serverError(pa_stream_get_context(stream))));
        self->end();
    }

    static void onWrite(pa_stream* stream, std::size_t requested, void* userdata) {
        auto* self = static_cast<Voice*>(userdata);
        if (stream == self->stream)
            self->feed(requested);
    }

    static void onDrained(pa_stream* stream, int, void* userdata) {
        auto* self = static_cast<Voice*>(userdata);
        if (stream != self->stream)
            return;
        // The operation is ending on its own: only our reference goes.
        pa_operation_unref(self->drain);
        self->drain = nullptr;
        self->end();
    }

    QByteArray name;
    pa_sample_spec spec{};
    QByteArray samples;
    pa_stream* stream = nullptr;
    pa_operation* drain = nullptr;
    std::size_t written = 0;
    float volume = 1.0f;
    // A play asked for while the connection is still being made.
    bool waiting = false;
    std::uint64_t current = 0;
    std::atomic<std::uint64_t> requested{0};
    std::atomic<std::uint64_t> finished{0};
};

} // namespace

// The playback thread (a PulseAudio threaded main loop), its connection and every loaded voice.
// post() and close() are called from one thread at a time, never from the playback thread.
class PulseCueOutput::Playback {
public:
    ~Playback() { close(); }

    // Runs job on the playback thread after the jobs posted before it; false once closed.
    bool post(std::function<void()> job) {
        if (!ensureMainloop())
            return false;
        pa_threaded_mainloop_lock(m_mainloop);
        if (m_jobs.empty())
            pa_mainloop_api_once(pa_threaded_mainloop_get_api(m_mainloop), runJobs, this);
        m_jobs.push_back(std::move(job));
        pa_threaded_mainloop_unlock(m_mainloop);
        return true;
    }

    bool isClosed() const { return m_closed; }

    void close() {
        m_closed = true;
        if (!m_mainloop)
            return;
        pa_threaded_mainloop_lock(m_mainloop);
        m_jobs.clear();
        for (const auto& voice : m_voices)
            voice->end();
        m_voices.clear();
        dropContext();
        pa_threaded_mainloop_unlock(m_mainloop);
        pa_threaded_mainloop_stop(m_mainloop);
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
    }

    // The jobs, run on the playback thread.

    void add(const std::shared_ptr<Voice>& voice) {
        m_voices.insert(voice);
        // Connected before the first play needs it.
        connect();
    }

    void remove(const std::shared_ptr<Voice>& voice) {
        voice->end();
        m_voices.erase(voice);
    }

    void start(Voice& voice, std::uint64_t number, float volume) {
        voice.end();
        voice.current = number;
        voice.volume = volume;
        voice.waiting = true;
        if (connect())
            voice.open(m_context);
        else if (!m_context)
            voice.end();
    }

private:
    bool ensureMainloop() {
        if (m_closed)
            return false;
        if (!m_mainloop)
            m_mainloop = startThreadedMainloop("tavrel.cue-playback");
        return m_mainloop != nullptr;
    }

    static void runJobs(pa_mainloop_api*, void* userdata) {
        auto* self = static_cast<Playback*>(userdata);
        const auto jobs = std::exchange(self->m_jobs, {});
        for (const auto& job : jobs)
            job();
    }

    // Starts connecting when there is no usable connection; true once the server is ready.
    bool connect() {
        if (m_context) {
            const auto state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY)
                return true;
            if (PA_CONTEXT_IS_GOOD(state))
                return false;
            dropContext();
        }
        m_context = newTavrelContext(m_mainloop);
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, onContextState, this);
        // A failure to connect is logged by the state callback.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            dropContext();
        return false;
    }

    void dropContext() {
        if (!m_context)
            return;
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }

    // Plays waiting for the connection start once it is ready, and end when it fails; a
    // failed connection is replaced at the next play.
    static void onContextState(pa_context* context, void* userdata) {
        auto* self = static_cast<Playback*>(userdata);
        const auto state = pa_context_get_state(context);
        if (state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
            return;
        if (state != PA_CONTEXT_READY)
            cueLog.error(QStringLiteral("Cues are silent: %1").arg(serverError(context)));
        for (const auto& voice : self->m_voices) {
            if (!voice->waiting)
                continue;
            if (state == PA_CONTEXT_READY)
                voice->open(context);
            else
                voice->end();
        }
    }

    // Owned by the calling thread.
    pa_threaded_mainloop* m_mainloop = nullptr;
    bool m_closed = false;
    // Under the main loop's lock.
    pa_context* m_context = nullptr;
    std::deque<std::function<void()>> m_jobs;
    std::set<std::shared_ptr<Voice>> m_voices;
};

namespace {

// A rate and channel count the server takes, and whole frames.
bool isPlayable(const PcmSound& sound) {
    if (sound.sampleRate <= 0 || sound.channels <= 0 ||
        sound.channels > static_cast<int>(PA_CHANNELS_MAX))
        return false;
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sound.sampleRate),
                              static_cast<std::uint8_t>(sound.channels)};
    return pa_sample_spec_valid(&spec) && !sound.samples.isEmpty() &&
           sound.samples.size() % static_cast<qsizetype>(pa_frame_size(&spec)) == 0;
}

class PulseCueSound final : public CueSound {
public:
    PulseCueSound(std::shared_ptr<PulseCueOutput::Playback> playback, std::shared_ptr<Voice> voice)
        : m_playback(std::move(playback)), m_voice(std::move(voice)) {}

    ~PulseCueSound() override {
        m_playback->post(
            [playback = m_playback.get(), voice = m_voice] { playback->remove(voice); });
    }

    bool isPlaying() const override {
        return !m_playback->isClosed() && m_voice->finished.load() < m_voice->requested.load();
    }

    void stop() override {
        m_playback->post([voice = m_voice] { voice->end(); });
    }

    void setVolume(float volume) override { m_volume = std::clamp(volume, 0.0f, 1.0f); }

    void play() override {
        const auto number = m_voice->requested.load() + 1;
        const bool posted =
            m_playback->post([playback = m_playback.get(), voice = m_voice, number,
                              volume = m_volume] { playback->start(*voice, number, volume); });
        if (posted)
            m_voice->requested.store(number);
    }

private:
    std::shared_ptr<PulseCueOutput::Playback> m_playback;
    std::shared_ptr<Voice> m_voice;
    float m_volume = 1.0f;
};

} // namespace

PulseCueOutput::PulseCueOutput() : m_playback(std::make_shared<Playback>()) {}

PulseCueOutput::~PulseCueOutput() {
    close();
}

std::unique_ptr<CueSound> PulseCueOutput::load(const QString& name, PcmSound sound) {
    if (!isPlayable(sound))
        return nullptr;
    auto voice = std::make_shared<Voice>(name, std::move(sound));
    m_playback->post([playback = m_playback.get(), voice] { playback->add(voice); });
    return std::make_unique<PulseCueSound>(m_playback, std::move(voice));
}

void PulseCueOutput::close() {
    m_playback->close();
}

CueOutput& CueOutput::system() {
    static PulseCueOutput output;
    static const bool closedWithTheApplication = [] {
        qAddPostRoutine([] { output.close(); });
        return true;
    }();
    Q_UNUSED(closedWithTheApplication);
    return output;
}

} // namespace tavrel
