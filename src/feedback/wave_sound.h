#pragma once

#include "platform/cue_output.h"

#include <QByteArray>
#include <optional>

namespace tavrel {

// The samples of a RIFF/WAVE file holding 16-bit integer PCM, the format the shipped cues are
// written in; nothing for any other file. A data chunk cut short keeps its whole frames.
std::optional<PcmSound> pcmFromWave(const QByteArray& file);

} // namespace tavrel
