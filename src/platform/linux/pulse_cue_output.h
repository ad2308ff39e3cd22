#pragma once

#include "platform/cue_output.h"

#include <memory>

namespace tavrel {

// Cues played through a PulseAudio connection of their own (PipeWire serves it too), on the
// threaded main loop "tavrel.cue-playback": each play opens a playback stream on the default
// sink, writes the sound and drains it. The connection is made when the first sound loads.
class PulseCueOutput final : public CueOutput {
public:
    PulseCueOutput();
    ~PulseCueOutput() override;
    PulseCueOutput(const PulseCueOutput&) = delete;
    PulseCueOutput& operator=(const PulseCueOutput&) = delete;

    std::unique_ptr<CueSound> load(const QString& name, PcmSound sound) override;

    // Stops every sound, leaves the sound server and ends the playback thread, in that order;
    // sounds loaded before stay silent afterwards.
    void close();

    class Playback;

private:
    std::shared_ptr<Playback> m_playback;
};

} // namespace tavrel
