#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tavrel {

// The cue sets the user can pick, in the order the settings list them.
enum class SoundEffectKind { none, pure, duet, bell, warm };

inline constexpr std::array<SoundEffectKind, 5> allSoundEffectKinds{
    SoundEffectKind::none, SoundEffectKind::pure, SoundEffectKind::duet, SoundEffectKind::bell,
    SoundEffectKind::warm};

QString rawValue(SoundEffectKind kind);
// Exact, case-sensitive match of a raw value; anything else is no kind.
std::optional<SoundEffectKind> soundEffectKindFromRawValue(const QString& raw);

// Names of "wav" resources; nothing for none.
std::optional<QString> startResourceName(SoundEffectKind kind);
std::optional<QString> stopResourceName(SoundEffectKind kind);

} // namespace tavrel
