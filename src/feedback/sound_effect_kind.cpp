#include "feedback/sound_effect_kind.h"

namespace tavrel {

namespace {

std::optional<QString> resourcePrefix(SoundEffectKind kind) {
    switch (kind) {
    case SoundEffectKind::none:
        return std::nullopt;
    case SoundEffectKind::pure:
        return QStringLiteral("A_pure");
    case SoundEffectKind::duet:
        return QStringLiteral("B_duet");
    case SoundEffectKind::bell:
        return QStringLiteral("C_bell");
    case SoundEffectKind::warm:
        return QStringLiteral("D_warm");
    }
    return std::nullopt;
}

} // namespace

QString rawValue(SoundEffectKind kind) {
    switch (kind) {
    case SoundEffectKind::none:
        return QStringLiteral("none");
    case SoundEffectKind::pure:
        return QStringLiteral("pure");
    case SoundEffectKind::duet:
        return QStringLiteral("duet");
    case SoundEffectKind::bell:
        return QStringLiteral("bell");
    case SoundEffectKind::warm:
        return QStringLiteral("warm");
    }
    return {};
}

std::optional<SoundEffectKind> soundEffectKindFromRawValue(const QString& raw) {
    for (SoundEffectKind kind : allSoundEffectKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

std::optional<QString> startResourceName(SoundEffectKind kind) {
    if (auto prefix = resourcePrefix(kind))
        return *prefix + QStringLiteral("_start");
    return std::nullopt;
}

std::optional<QString> stopResourceName(SoundEffectKind kind) {
    if (auto prefix = resourcePrefix(kind))
        return *prefix + QStringLiteral("_stop");
    return std::nullopt;
}

} // namespace tavrel
