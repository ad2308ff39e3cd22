#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace tavrel {

// One loaded cue, as the player drives it.
class CueSound {
public:
    virtual ~CueSound() = default;

    virtual bool isPlaying() const = 0;
    virtual void stop() = 0;
    virtual void setVolume(float volume) = 0;
    // Starts playback and returns at once.
    virtual void play() = 0;
};

// Loads the named "wav" resource; nothing when it is missing or is no sound.
using CueSoundLoader = std::function<std::unique_ptr<CueSound>(const QString& resourceName)>;

// Loads the sounds shipped inside the program, played through Qt Multimedia on a thread of
// their own so that a slow sound server never holds up the caller.
CueSoundLoader bundledCueSoundLoader();
// Same, from a folder of "<name>.wav" files.
CueSoundLoader cueSoundLoaderFromFolder(const QString& folder);

} // namespace tavrel
