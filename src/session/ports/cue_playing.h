#pragma once

namespace tavrel {

// The start and stop cues as the dictation session sees them.
class CuePlaying {
public:
    virtual ~CuePlaying() = default;

    // The chosen kind's start or stop sound begins at once; nothing plays for "none".
    virtual void playStartCue() = 0;
    virtual void playStopCue() = 0;
};

} // namespace tavrel
