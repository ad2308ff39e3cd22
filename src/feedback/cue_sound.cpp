#include "feedback/cue_sound.h"

#include "feedback/bundled_resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <memory>

namespace tavrel {

namespace {

QThread* cueThread = nullptr;

void endCueThread() {
    cueThread->quit();
    cueThread->wait();
}

// The one thread every shipped cue is made and played on: opening a stream waits for the sound
// server, which may answer slowly, and the main thread must not wait with it.
QThread& cuePlaybackThread() {
    if (!cueThread) {
        cueThread = new QThread;
        cueThread->setObjectName(QStringLiteral("tavrel.cue-playback"));
        cueThread->start();
        // Ends with the application object, so no cue runs while Qt shuts down.
        qAddPostRoutine(endCueThread);
    }
    return *cueThread;
}

// A cue whose sound effect lives on the playback thread; every call is queued there, in order,
// and returns at once.
class SoundEffectCue final : public CueSound {
public:
    explicit SoundEffectCue(const QUrl& source) : m_home(new QObject) {
        m_home->moveToThread(&cuePlaybackThread());
        QMetaObject::invokeMethod(
            m_home,
            [home = m_home, source, playing = m_playing] {
                auto* effect = new QSoundEffect(home);
                QObject::connect(effect, &QSoundEffect::playingChanged, effect,
                                 [effect, playing] { *playing = effect->isPlaying(); });
                effect->setSource(source);
            },
            Qt::QueuedConnection);
    }
    ~SoundEffectCue() override { m_home->deleteLater(); }

    bool isPlaying() const override { return *m_playing; }
    void stop() override {
        withEffect([](QSoundEffect& effect) { effect.stop(); });
    }
    void setVolume(float volume) override {
        withEffect([volume](QSoundEffect& effect) { effect.setVolume(volume); });
    }
    // A sound still playing there starts again from its beginning.
    void play() override {
        withEffect([](QSoundEffect& effect) {
            if (effect.isPlaying())
                effect.stop();
            effect.play();
        });
    }

private:
    template <typename Action> void withEffect(Action action) {
        QMetaObject::invokeMethod(
            m_home,
            [home = m_home, action] {
                if (auto* effect = home->findChild<QSoundEffect*>())
                    action(*effect);
            },
            Qt::QueuedConnection);
    }

    QObject* m_home;
    std::shared_ptr<std::atomic_bool> m_playing = std::make_shared<std::atomic_bool>(false);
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
