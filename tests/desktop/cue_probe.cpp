// Plays one cue of the given kind through the real sound player and quits after a while,
// 1.5 s by default: long enough for the cue to sound.
//
//   tavrel_cue_probe <kind raw value> start|stop [quit after milliseconds]

#include "core/settings_store.h"
#include "feedback/sound_effect_player.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

using namespace tavrel;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    bool validDelay = true;
    const int quitAfter = arguments.size() == 3 ? arguments[2].toInt(&validDelay) : 1500;
    if (arguments.size() < 2 || arguments.size() > 3 || !validDelay || quitAfter < 0) {
        std::fprintf(stderr, "usage: tavrel_cue_probe <kind> start|stop [quit after ms]\n");
        return 2;
    }
    auto defaults = SettingsStore::inMemory();
    defaults->setValue(QStringLiteral("sound.effectKind"), arguments[0]);
    SoundEffectPlayer player(*defaults, bundledCueSoundLoader(CueOutput::system()));
    if (arguments[1] == QLatin1String("start"))
        player.playStartCue();
    else
        player.playStopCue();
    QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
