#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace tavrel {

// A short sound held in memory: interleaved signed 16-bit little-endian frames.
struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples;
};

// One sound loaded on the cue output. Every call returns at once; the sound is made and played
// on the output's own thread.
class CueSound {
public:
    virtual ~CueSound() = default;

    virtual bool isPlaying() const = 0;
    virtual void stop() = 0;
    // A fraction of full volume, from 0 to 1, for the plays that follow.
    virtual void setVolume(float volume) = 0;
    // Plays from the beginning; a sound still playing starts again.
    virtual void play() = 0;
};

// Where the cues sound: the desktop's default sound output.
class CueOutput {
public:
    virtual ~CueOutput() = default;

    // The sound, ready to play; name is what the sound server shows for its streams.
    virtual std::unique_ptr<CueSound> load(const QString& name, PcmSound sound) = 0;

    // The output of the process; closed when the application object goes away, so that no
    // sound and no sound server connection outlives it.
    static CueOutput& system();
};

} // namespace tavrel
