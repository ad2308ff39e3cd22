#include "feedback/cue_sound.h"

#include "feedback/bundled_resources.h"
#include "feedback/wave_sound.h"

#include <QFile>

namespace tavrel {

CueSoundLoader cueSoundLoaderFromFolder(const QString& folder, CueOutput& output) {
    return [folder, &output](const QString& resourceName) -> std::unique_ptr<CueSound> {
        QFile file(folder + QLatin1Char('/') + resourceName + QStringLiteral(".wav"));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        auto pcm = pcmFromWave(file.readAll());
        if (!pcm)
            return nullptr;
        return output.load(resourceName, std::move(*pcm));
    };
}

CueSoundLoader bundledCueSoundLoader(CueOutput& output) {
    return cueSoundLoaderFromFolder(bundledSoundsFolder(), output);
}

} // namespace tavrel
