#include "platform/linux/pulse_microphone_authorization.h"

#include "core/log.h"
#include "core/main_thread.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <chrono>
#include <memory>
#include <pulse/pulseaudio.h>

namespace tavrel {

namespace {

const Logger log("MicrophonePermission");

constexpr auto answerLimit = std::chrono::milliseconds(1500);

// Asks the sound server whether its default source is a real microphone. Runs a private
// main loop for a bounded time so a missing or stuck server only costs that much.
class SourceProbe {
public:
    SourceProbe() : m_loop(pa_mainloop_new()) {
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Tavrel permission check");
    }
    ~SourceProbe() {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_mainloop_free(m_loop);
    }

    MicrophoneAuthorizationStatus run() {
        if (!m_context ||
            pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return MicrophoneAuthorizationStatus::denied;
        pa_context_set_state_callback(m_context, &SourceProbe::onState, this);
        const auto deadline = std::chrono::steady_clock::now() + answerLimit;
        while (!m_answer && std::chrono::steady_clock::now() < deadline) {
            if (pa_mainloop_prepare(m_loop, 20'000) < 0 || pa_mainloop_poll(m_loop) < 0 ||
                pa_mainloop_dispatch(m_loop) < 0)
                break;
        }
        return m_answer.value_or(MicrophoneAuthorizationStatus::denied);
    }

private:
    static void onState(pa_context* context, void* self) {
        auto* probe = static_cast<SourceProbe*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            pa_operation_unref(pa_context_get_server_info(context, &SourceProbe::onServer, probe));
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            probe->m_answer = MicrophoneAuthorizationStatus::denied;
            break;
        default:
            break;
        }
    }

    static void onServer(pa_context* context, const pa_server_info* info, void* self) {
        auto* probe = static_cast<SourceProbe*>(self);
        if (!info || !info->default_source_name) {
            probe->m_answer = MicrophoneAuthorizationStatus::denied;
            return;
        }
        pa_operation_unref(pa_context_get_source_info_by_name(context, info->default_source_name,
                                                              &SourceProbe::onSource, probe));
    }

    static void onSource(pa_context*, const pa_source_info* info, int eol, void* self) {
        auto* probe = static_cast<SourceProbe*>(self);
        if (eol != 0) {
            if (!probe->m_answer)
                probe->m_answer = MicrophoneAuthorizationStatus::denied;
            return;
        }
        // A monitor source records the desktop's own output: never a microphone.
        probe->m_answer = info->monitor_of_sink == PA_INVALID_INDEX
                              ? MicrophoneAuthorizationStatus::authorized
                              : MicrophoneAuthorizationStatus::denied;
    }

    pa_mainloop* m_loop;
    pa_context* m_context = nullptr;
    std::optional<MicrophoneAuthorizationStatus> m_answer;
};

} // namespace

MicrophoneAuthorizationStatus PulseMicrophoneAuthorization::status() const {
    return SourceProbe().run();
}

void PulseMicrophoneAuthorization::requestAccess(std::function<void(bool)> completion) {
    const bool granted = status() == MicrophoneAuthorizationStatus::authorized;
    postToMain([completion = std::move(completion), granted] { completion(granted); });
}

void PulseMicrophoneAuthorization::openSettings() {
    // Fixed command lines, started directly: no shell sees them.
    const QList<QStringList> candidates{
        {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
        {QStringLiteral("pavucontrol"), QStringLiteral("--tab=4")},
        {QStringLiteral("kcmshell6"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("kcmshell5"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("xfce4-mixer")},
    };
    for (const auto& command : candidates) {
        const QString program = QStandardPaths::findExecutable(command.first());
        if (program.isEmpty())
            continue;
        if (QProcess::startDetached(program, command.mid(1)))
            return;
    }
    log.info(QStringLiteral("No sound settings application found"));
}

MicrophoneAuthorization& MicrophoneAuthorization::system() {
    static PulseMicrophoneAuthorization authorization;
    return authorization;
}

} // namespace tavrel
