#include "feedback/sound_effect_defaults_store.h"

#include "core/notification_hub.h"
#include "core/settings_store.h"

namespace tavrel {

SoundEffectKind SoundEffectDefaultsStore::kindForPlaying() const {
    if (auto stored = defaults->string(key))
        if (auto kind = soundEffectKindFromRawValue(*stored))
            return *kind;
    return SoundEffectKind::duet;
}

void SoundEffectDefaultsStore::select(SoundEffectKind kind, NotificationHub& hub) const {
    const QString raw = rawValue(kind);
    // Nothing stored reads as duet, so choosing duet then changes nothing.
    if (defaults->stringValue(key, rawValue(SoundEffectKind::duet)) == raw)
        return;
    defaults->setValue(key, raw);
    hub.post(soundEffectKindDidChangeNotification);
}

} // namespace tavrel
