#include "feedback/sound_effect_player.h"

#include "core/log.h"
#include "core/main_thread.h"
#include "core/settings_store.h"

#include <QPointer>

namespace tavrel {

namespace {

const Logger& playerLog() {
    static const Logger log("SoundEffectPlayer");
    return log;
}

constexpr float cueVolume = 0.35f;

} // namespace

SoundEffectPlayer& SoundEffectPlayer::shared() {
    static auto* player = new SoundEffectPlayer(SettingsStore::standard(),
                                                bundledCueSoundLoader(CueOutput::system()));
    return *player;
}

SoundEffectPlayer::SoundEffectPlayer(SettingsStore& defaults, CueSoundLoader loader,
                                     NotificationHub& hub)
    : m_store{&defaults}, m_loader(std::move(loader)) {
    if (!defaults.string(m_store.key))
        defaults.setValue(m_store.key, rawValue(SoundEffectKind::duet));
    QPointer<SoundEffectPlayer> weak(this);
    m_changeObserver = hub.observe(soundEffectKindDidChangeNotification, [weak](const auto&) {
        auto clear = [weak] {
            if (weak)
                weak->clearCache();
        };
        if (isMainThread())
            clear();
        else
            postToMain(clear);
    });
}

void SoundEffectPlayer::playStartCue() {
    play(startResourceName(m_store.kindForPlaying()));
}

void SoundEffectPlayer::playStopCue() {
    play(stopResourceName(m_store.kindForPlaying()));
}

void SoundEffectPlayer::play(const std::optional<QString>& resourceName) {
    if (!resourceName)
        return;
    CueSound* cue = sound(*resourceName);
    if (!cue) {
        playerLog().error(QStringLiteral("Missing bundled sound resource: %1").arg(*resourceName));
        return;
    }
    if (cue->isPlaying())
        cue->stop();
    cue->setVolume(cueVolume);
    cue->play();
}

void SoundEffectPlayer::clearCache() {
    m_cache.clear();
}

CueSound* SoundEffectPlayer::sound(const QString& resourceName) {
    if (auto cached = m_cache.value(resourceName))
        return cached.get();
    std::shared_ptr<CueSound> loaded = m_loader(resourceName);
    if (!loaded)
        return nullptr;
    m_cache.insert(resourceName, loaded);
    return loaded.get();
}

} // namespace tavrel
