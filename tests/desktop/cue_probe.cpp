// Plays one cue of the given kind through the real sound player and stays up while it sounds.
//
//   tavrel_cue_probe <kind raw value> start|stop

#include "core/settings_store.h"
#include "feedback/sound_effect_player.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

using namespace tavrel;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: tavrel_cue_probe <kind> start|stop\n");
        return 2;
    }
    auto defaults = SettingsStore::inMemory();
    defaults->setValue(QStringLiteral("sound.effectKind"), arguments[0]);
    SoundEffectPlayer player(*defaults, bundledCueSoundLoader());
    if (arguments[1] == QLatin1String("start"))
        player.playStartCue();
    else
        player.playStopCue();
    QTimer::singleShot(1500, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
