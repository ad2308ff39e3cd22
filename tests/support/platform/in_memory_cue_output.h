#pragma once

#include "platform/cue_output.h"

#include <QList>

namespace tavrel {

// Keeps what was loaded; its sounds never sound.
class InMemoryCueOutput final : public CueOutput {
public:
    struct Loaded {
        QString name;
        PcmSound sound;
    };

    std::unique_ptr<CueSound> load(const QString& name, PcmSound sound) override {
        loaded.append({name, std::move(sound)});
        return std::make_unique<SilentSound>();
    }

    QList<Loaded> loaded;

private:
    class SilentSound final : public CueSound {
    public:
        bool isPlaying() const override { return false; }
        void stop() override {}
        void setVolume(float) override {}
        void play() override {}
    };
};

} // namespace tavrel
