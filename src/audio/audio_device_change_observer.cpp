#include "audio/audio_device_change_observer.h"

namespace tavrel {

AudioDeviceChangeObserver::AudioDeviceChangeObserver(AudioHardware& hardware,
                                                     std::function<void()> onChange)
    : m_hardware(hardware), m_onChange(std::move(onChange)) {}

AudioDeviceChangeObserver::~AudioDeviceChangeObserver() {
    for (auto listener : m_listeners)
        m_hardware.removeListener(listener);
}

void AudioDeviceChangeObserver::observe(AudioDeviceId device) {
    if (!m_observesDefaultInput) {
        if (auto listener = m_hardware.addDefaultInputListener(m_onChange)) {
            m_listeners.push_back(*listener);
            m_observesDefaultInput = true;
        }
    }
    if (m_observedDevices.contains(device))
        return;
    auto listener = m_hardware.addDeviceListener(device, m_onChange);
    if (!listener)
        return;
    m_listeners.push_back(*listener);
    m_observedDevices.insert(device);
}

} // namespace tavrel
