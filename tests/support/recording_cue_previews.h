#pragma once

#include "feedback/cue_preview_playing.h"

#include <QStringList>

namespace tavrel::testing {

// Keeps the name of every preview asked for, in order, instead of playing it.
struct RecordingCuePreviews final : CuePreviewPlaying {
    void play(const std::optional<QString>& resourceName) override {
        played << resourceName.value_or(QStringLiteral("<none>"));
    }

    QStringList played;
};

} // namespace tavrel::testing
