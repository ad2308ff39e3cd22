#pragma once

#include "platform/cue_output.h"

#include <QString>
#include <functional>
#include <memory>

namespace tavrel {

// Loads the named "wav" resource; nothing when it is missing or is no sound.
using CueSoundLoader = std::function<std::unique_ptr<CueSound>(const QString& resourceName)>;

// Loads the sounds shipped inside the program onto output.
CueSoundLoader bundledCueSoundLoader(CueOutput& output);
// Same, from a folder of "<name>.wav" files.
CueSoundLoader cueSoundLoaderFromFolder(const QString& folder, CueOutput& output);

} // namespace tavrel
