// Arms the three global shortcuts on the real desktop keyboard and reports, one JSON line per
// event on standard output, what reaches Tavrel, and the registration problem the monitors
// publish ("ready" carries the one found at start). Standard input takes "save <name>
// <code>:<mods>" and "disable <name>" lines to change a shortcut while armed. Logs go to standard
// error.
//
//   tavrel_shortcut_probe [--toggle C:M] [--hold C:M] [--retry C:M]

#include "platform/global_keyboard.h"
#include "shortcuts/shortcuts.h"
#include "shortcuts/unified_shortcut_monitor.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tavrel;

namespace {

void report(const QJsonObject& line) {
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    std::fflush(stdout);
}

std::optional<Shortcut> parseShortcut(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    bool keyOk = false, modifiersOk = false;
    if (parts.size() != 2)
        return std::nullopt;
    const uint keyCode = parts[0].toUInt(&keyOk);
    const uint modifiers = parts[1].toUInt(&modifiersOk);
    if (!keyOk || !modifiersOk || keyCode > 65535 || modifiers > 255)
        return std::nullopt;
    return Shortcut{quint16(keyCode), ShortcutModifiers(quint8(modifiers))};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto defaults = SettingsStore::inMemory();
    Shortcuts shortcuts(*defaults);
    const std::map<QString, ShortcutStore*> stores{
        {QStringLiteral("toggle"), &shortcuts.toggleRecording()},
        {QStringLiteral("hold"), &shortcuts.holdToSpeak()},
        {QStringLiteral("retry"), &shortcuts.retryLastRecording()},
    };

    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const auto store = stores.find(arguments[i].mid(2));
        const auto shortcut = parseShortcut(arguments[i + 1]);
        if (!arguments[i].startsWith(QStringLiteral("--")) || store == stores.end() || !shortcut) {
            std::fprintf(stderr, "bad argument: %s\n", qPrintable(arguments[i]));
            return 2;
        }
        store->second->save(*shortcut);
    }

    std::vector<std::unique_ptr<UnifiedShortcutMonitor>> monitors;
    for (const auto& [name, store] : stores) {
        const auto event = [name](const char* kind) {
            return [name, kind] {
                report({{QStringLiteral("event"), QString::fromLatin1(kind)},
                        {QStringLiteral("shortcut"), name}});
            };
        };
        // Hold to speak alone reports releases and broken chords, as in the dictation session.
        const bool isHold = name == QStringLiteral("hold");
        monitors.push_back(std::make_unique<UnifiedShortcutMonitor>(
            *store, event("press"), isHold ? event("release") : UnifiedShortcutMonitor::Action{},
            GlobalKeyboard::system()));
        if (isHold)
            monitors.back()->setOnChordBroken(event("broken"));
        monitors.back()->publishRegistrationTo(shortcuts.registrationState());
        monitors.back()->start();
    }
    // What the monitors published when arming; "ready" carries the state after the start.
    const auto registration = [&shortcuts](const char* event) {
        return [&shortcuts, event] {
            report({{QStringLiteral("event"), QString::fromLatin1(event)},
                    {QStringLiteral("problem"), shortcuts.registrationState().problemText()}});
        };
    };
    QObject::connect(&shortcuts.registrationState(), &ShortcutRegistrationState::changed, &app,
                     registration("registration"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (!std::fgets(buffer, sizeof buffer, stdin)) {
            app.quit();
            return;
        }
        const QStringList words =
            QString::fromUtf8(buffer).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const auto store = words.size() >= 2 ? stores.find(words[1]) : stores.end();
        if (store == stores.end())
            return;
        if (words[0] == QStringLiteral("save") && words.size() == 3) {
            if (const auto shortcut = parseShortcut(words[2]))
                store->second->save(*shortcut);
        } else if (words[0] == QStringLiteral("disable")) {
            store->second->disable();
        }
        // Re-arming runs in the next loop turn; report after it.
        QTimer::singleShot(0, &app, [name = words[1]] {
            report({{QStringLiteral("event"), QStringLiteral("changed")},
                    {QStringLiteral("shortcut"), name}});
        });
    });

    QTimer::singleShot(0, &app, registration("ready"));
    return app.exec();
}
