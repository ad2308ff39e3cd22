#pragma once

#include "platform/audio_hardware.h"

#include <functional>
#include <set>
#include <vector>

namespace tavrel {

// Registers, once per object, the listeners that tell the recorder the default input or a
// recorded device's format changed. They stay for the observer's life.
class AudioDeviceChangeObserver {
public:
    // onChange runs on the capture queue for every notification.
    AudioDeviceChangeObserver(AudioHardware& hardware, std::function<void()> onChange);
    ~AudioDeviceChangeObserver();
    AudioDeviceChangeObserver(const AudioDeviceChangeObserver&) = delete;
    AudioDeviceChangeObserver& operator=(const AudioDeviceChangeObserver&) = delete;

    void observe(AudioDeviceId device);

private:
    AudioHardware& m_hardware;
    std::function<void()> m_onChange;
    bool m_observesDefaultInput = false;
    std::set<AudioDeviceId> m_observedDevices;
    std::vector<AudioListenerId> m_listeners;
};

} // namespace tavrel
