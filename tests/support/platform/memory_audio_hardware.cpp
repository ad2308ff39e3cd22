#include "support/platform/memory_audio_hardware.h"

#include <algorithm>

namespace tavrel {

MemoryAudioHardware::MemoryAudioHardware() : m_worker([this] { runQueue(); }) {}

MemoryAudioHardware::~MemoryAudioHardware() {
    {
        std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_worker.join();
}

void MemoryAudioHardware::runQueue() {
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        auto block = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        block();
        lock.lock();
        m_busy = false;
        m_queueChanged.notify_all();
    }
}

void MemoryAudioHardware::runOnCaptureQueue(std::function<void()> fn) {
    {
        std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(fn));
    }
    m_queueChanged.notify_all();
}

void MemoryAudioHardware::waitUntilIdle() {
    std::unique_lock lock(m_queueMutex);
    m_queueChanged.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void MemoryAudioHardware::notify(std::optional<AudioDeviceId> device) {
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, entry] : m_listeners) {
            if (entry.device == device)
                listeners.push_back(entry.listener);
        }
    }
    for (auto& listener : listeners)
        runOnCaptureQueue([listener] { (*listener)(); });
}

void MemoryAudioHardware::setAuthorized(bool authorized) {
    std::lock_guard lock(m_mutex);
    m_authorized = authorized;
}

void MemoryAudioHardware::addInputDevice(AudioDeviceId device, InputDevice description) {
    std::lock_guard lock(m_mutex);
    m_inputs[device] = description;
}

void MemoryAudioHardware::addOutputDevice(AudioDeviceId device, double nominalSampleRate) {
    std::lock_guard lock(m_mutex);
    m_outputs[device] = nominalSampleRate;
}

void MemoryAudioHardware::setDefaultInputDevice(std::optional<AudioDeviceId> device) {
    {
        std::lock_guard lock(m_mutex);
        m_defaultInput = device;
    }
    notify(std::nullopt);
}

void MemoryAudioHardware::setDefaultOutputDevice(std::optional<AudioDeviceId> device) {
    std::lock_guard lock(m_mutex);
    m_defaultOutput = device;
}

void MemoryAudioHardware::setInputFormat(AudioDeviceId device, AudioFormat format) {
    {
        std::lock_guard lock(m_mutex);
        m_inputs[device].format = format;
    }
    notify(device);
}

void MemoryAudioHardware::removeInputDevice(AudioDeviceId device) {
    bool wasDefault = false;
    {
        std::lock_guard lock(m_mutex);
        m_inputs.erase(device);
        for (auto& [id, proc] : m_procs) {
            if (proc.device == device)
                proc.started = false;
        }
        if (m_defaultInput == device) {
            m_defaultInput.reset();
            wasDefault = true;
        }
    }
    notify(device);
    if (wasDefault)
        notify(std::nullopt);
}

void MemoryAudioHardware::failNextProcCreation() {
    std::lock_guard lock(m_mutex);
    m_failNextProcCreation = true;
}

void MemoryAudioHardware::failNextStart() {
    std::lock_guard lock(m_mutex);
    m_failNextStart = true;
}

void MemoryAudioHardware::deliver(AudioDeviceId device, QByteArray interleaved,
                                  std::optional<Clock::Instant> hostTime) {
    deliverBuffers(device, {std::move(interleaved)}, hostTime);
}

void MemoryAudioHardware::deliverBuffers(AudioDeviceId device, std::vector<QByteArray> buffers,
                                         std::optional<Clock::Instant> hostTime) {
    runOnCaptureQueue([this, device, buffers = std::move(buffers), hostTime] {
        // Held while procedures run, so stopDevice returns only once none is running.
        std::lock_guard running(m_procRunMutex);
        std::vector<std::shared_ptr<InputProc>> procs;
        int channels = 1;
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [id, proc] : m_procs) {
                if (proc.device == device && proc.started)
                    procs.push_back(proc.proc);
            }
            auto input = m_inputs.find(device);
            if (input != m_inputs.end())
                channels = input->second.format.channelsPerBuffer();
        }
        AudioBufferList list;
        for (const auto& buffer : buffers)
            list.push_back({buffer.constData(), static_cast<std::size_t>(buffer.size()), channels});
        for (auto& proc : procs)
            (*proc)(list, AudioInputTime{hostTime});
    });
}

bool MemoryAudioHardware::isStarted(AudioDeviceId device) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_procs.begin(), m_procs.end(), [device](const auto& entry) {
        return entry.second.device == device && entry.second.started;
    });
}

int MemoryAudioHardware::liveProcCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_procs.size());
}

int MemoryAudioHardware::listenerCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_listeners.size());
}

bool MemoryAudioHardware::isMicrophoneAuthorized() {
    std::lock_guard lock(m_mutex);
    return m_authorized;
}

std::optional<AudioDeviceId> MemoryAudioHardware::defaultInputDevice() {
    std::lock_guard lock(m_mutex);
    return m_defaultInput;
}

std::optional<AudioFormat> MemoryAudioHardware::deviceInputFormat(AudioDeviceId device) {
    std::lock_guard lock(m_mutex);
    auto input = m_inputs.find(device);
    if (input == m_inputs.end() || input->second.format.sampleRate <= 0 ||
        input->second.format.channels <= 0)
        return std::nullopt;
    return input->second.format;
}

std::optional<AudioTransport> MemoryAudioHardware::inputTransport(AudioDeviceId device) {
    std::lock_guard lock(m_mutex);
    auto input = m_inputs.find(device);
    if (input == m_inputs.end())
        return std::nullopt;
    return input->second.transport;
}

std::optional<bool> MemoryAudioHardware::isInputRunningSomewhere(AudioDeviceId device) {
    std::lock_guard lock(m_mutex);
    auto input = m_inputs.find(device);
    if (input == m_inputs.end())
        return std::nullopt;
    return input->second.runningSomewhere;
}

std::optional<double> MemoryAudioHardware::inputNominalSampleRate(AudioDeviceId device) {
    std::lock_guard lock(m_mutex);
    auto input = m_inputs.find(device);
    if (input == m_inputs.end())
        return std::nullopt;
    return input->second.nominalSampleRate;
}

std::optional<AudioDeviceId> MemoryAudioHardware::defaultOutputDevice() {
    std::lock_guard lock(m_mutex);
    return m_defaultOutput;
}

std::optional<double> MemoryAudioHardware::outputNominalSampleRate(AudioDeviceId device) {
    std::lock_guard lock(m_mutex);
    auto output = m_outputs.find(device);
    if (output == m_outputs.end())
        return std::nullopt;
    return output->second;
}

std::optional<AudioInputProcId> MemoryAudioHardware::createInputProc(AudioDeviceId device,
                                                                     InputProc proc) {
    std::lock_guard lock(m_mutex);
    if (std::exchange(m_failNextProcCreation, false) || !m_inputs.contains(device))
        return std::nullopt;
    auto id = m_nextId++;
    m_procs[id] = Proc{device, std::make_shared<InputProc>(std::move(proc))};
    return id;
}

bool MemoryAudioHardware::startDevice(AudioDeviceId device, AudioInputProcId proc) {
    std::lock_guard lock(m_mutex);
    auto entry = m_procs.find(proc);
    if (std::exchange(m_failNextStart, false) || entry == m_procs.end() ||
        entry->second.device != device)
        return false;
    entry->second.started = true;
    return true;
}

void MemoryAudioHardware::stopDevice(AudioDeviceId, AudioInputProcId proc) {
    std::lock_guard running(m_procRunMutex);
    std::lock_guard lock(m_mutex);
    auto entry = m_procs.find(proc);
    if (entry != m_procs.end())
        entry->second.started = false;
}

void MemoryAudioHardware::destroyInputProc(AudioDeviceId, AudioInputProcId proc) {
    std::lock_guard lock(m_mutex);
    m_procs.erase(proc);
}

std::optional<AudioListenerId> MemoryAudioHardware::addDefaultInputListener(Listener listener) {
    std::lock_guard lock(m_mutex);
    auto id = m_nextId++;
    m_listeners[id] = {std::nullopt, std::make_shared<Listener>(std::move(listener))};
    return id;
}

std::optional<AudioListenerId> MemoryAudioHardware::addDeviceListener(AudioDeviceId device,
                                                                      Listener listener) {
    std::lock_guard lock(m_mutex);
    if (!m_inputs.contains(device))
        return std::nullopt;
    auto id = m_nextId++;
    m_listeners[id] = {device, std::make_shared<Listener>(std::move(listener))};
    return id;
}

void MemoryAudioHardware::removeListener(AudioListenerId listener) {
    std::lock_guard lock(m_mutex);
    m_listeners.erase(listener);
}

} // namespace tavrel
