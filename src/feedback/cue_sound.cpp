#include "feedback/cue_sound.h"

#include "feedback/bundled_resources.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace tavrel {

namespace {

class SoundEffectCue final : public CueSound {
public:
    explicit SoundEffectCue(const QUrl& source) { m_effect.setSource(source); }

    bool isPlaying() const override { return m_effect.isPlaying(); }
    void stop() override { m_effect.stop(); }
    void setVolume(float volume) override { m_effect.setVolume(volume); }
    void play() override { m_effect.play(); }

private:
    QSoundEffect m_effect;
};

// A RIFF/WAVE header with a format chunk: enough to refuse files that can never play.
bool looksLikeWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    return head.size() == 16 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE" &&
           head.mid(12, 4) == "fmt ";
}

QUrl urlOf(const QString& path) {
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

} // namespace

CueSoundLoader cueSoundLoaderFromFolder(const QString& folder) {
    return [folder](const QString& resourceName) -> std::unique_ptr<CueSound> {
        const QString path = folder + QLatin1Char('/') + resourceName + QStringLiteral(".wav");
        if (!looksLikeWave(path))
            return nullptr;
        return std::make_unique<SoundEffectCue>(urlOf(path));
    };
}

CueSoundLoader bundledCueSoundLoader() {
    return cueSoundLoaderFromFolder(bundledSoundsFolder());
}

} // namespace tavrel
