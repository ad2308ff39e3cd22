#pragma once

#include "feedback/sound_effect_kind.h"

#include <QString>

namespace tavrel {

class NotificationHub;
class SettingsStore;

// Posted after a new cue kind has been stored; no user info.
inline const QString soundEffectKindDidChangeNotification =
    QStringLiteral("fr.tavrel.vivazid.soundEffectKindDidChange");

// Where the chosen cue kind is kept.
struct SoundEffectDefaultsStore {
    SettingsStore* defaults;
    QString key = QStringLiteral("sound.effectKind");

    // The kind to play: a missing value or one that is no raw value counts as duet.
    SoundEffectKind kindForPlaying() const;
    // Stores the kind and announces it, only when it differs from the stored text (nothing
    // stored reads as duet).
    void select(SoundEffectKind kind, NotificationHub& hub) const;
};

} // namespace tavrel
