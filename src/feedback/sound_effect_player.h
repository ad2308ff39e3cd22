#pragma once

#include "core/notification_hub.h"
#include "feedback/cue_preview_playing.h"
#include "feedback/cue_sound.h"
#include "feedback/sound_effect_defaults_store.h"
#include "session/ports/cue_playing.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace tavrel {

// Plays the start and stop cues of the chosen kind and the settings' previews. Main thread only.
class SoundEffectPlayer final : public QObject, public CuePlaying, public CuePreviewPlaying {
    Q_OBJECT

public:
    // The one player of the process, built on first use and never released.
    static SoundEffectPlayer& shared();

    SoundEffectPlayer(SettingsStore& defaults, CueSoundLoader loader,
                      NotificationHub& hub = NotificationHub::defaultHub());

    void playStartCue() override;
    void playStopCue() override;
    // Plays one resource from its start; nothing for no name.
    void play(const std::optional<QString>& resourceName) override;
    void clearCache();

private:
    CueSound* sound(const QString& resourceName);

    SoundEffectDefaultsStore m_store;
    CueSoundLoader m_loader;
    QHash<QString, std::shared_ptr<CueSound>> m_cache;
    ObserverToken m_changeObserver;
};

} // namespace tavrel
