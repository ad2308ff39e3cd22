// Shows the dictation indicator on the real desktop and reports, one JSON line per command on
// standard output, where its bubble and its window are and whether a compositor runs. Standard
// input takes:
//   preparing | listening | level <x> | status <seconds or -> <message> | hide | report
// Every command is answered once the frame animation has settled. Logs go to standard error.

#include "core/clock.h"
#include "feedback/indicator_panel_controller.h"
#include "feedback/overlay_panel.h"
#include "platform/active_window_locator.h"
#include "platform/compositing_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace tavrel;

namespace {

constexpr int settleMs = 300;

void report(const QJsonObject& line) {
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    std::fflush(stdout);
}

QJsonValue rectValue(const std::optional<QRect>& rect) {
    if (!rect)
        return QJsonValue::Null;
    return QJsonArray{rect->x(), rect->y(), rect->width(), rect->height()};
}

QJsonObject state(IndicatorPanelController& controller) {
    OverlayPanel& panel = controller.indicatorController().panel();
    QJsonArray screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(rectValue(screen->geometry()));
    return {
        {QStringLiteral("event"), QStringLiteral("state")},
        {QStringLiteral("visible"), panel.isVisible()},
        {QStringLiteral("frame"), rectValue(panel.frame())},
        {QStringLiteral("windowFrame"), rectValue(panel.geometry())},
        {QStringLiteral("composited"), CompositingManager::system().isRunning()},
        {QStringLiteral("window"), QString::number(panel.winId())},
        {QStringLiteral("active"), rectValue(ActiveWindowLocator::system().activeWindowFrame())},
        {QStringLiteral("screens"), screens}};
}

// Answers once the panel has stopped moving, however slowly the machine runs.
void reportWhenSettled(IndicatorPanelController& controller) {
    if (controller.indicatorController().frameAnimationTarget()) {
        QTimer::singleShot(50, [&controller] { reportWhenSettled(controller); });
        return;
    }
    report(state(controller));
}

void run(IndicatorPanelController& controller, const QString& line) {
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    if (command == QLatin1String("preparing")) {
        controller.showPreparing();
    } else if (command == QLatin1String("listening")) {
        controller.showListening();
    } else if (command == QLatin1String("level")) {
        controller.updateLevel(line.section(QLatin1Char(' '), 1, 1).toFloat());
    } else if (command == QLatin1String("status")) {
        const QString delay = line.section(QLatin1Char(' '), 1, 1);
        controller.showStatus(line.section(QLatin1Char(' '), 2),
                              delay == QLatin1String("-") ? std::nullopt
                                                          : std::optional(delay.toDouble()));
    } else if (command == QLatin1String("hide")) {
        controller.hide();
    } else if (command != QLatin1String("report")) {
        std::fprintf(stderr, "unknown command: %s\n", qPrintable(line));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    IndicatorPanelController controller(Clock::system(), ActiveWindowLocator::system(),
                                        CompositingManager::system());

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t size = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (size <= 0) {
            QCoreApplication::quit();
            return;
        }
        static QByteArray pending;
        pending.append(buffer, size);
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            run(controller, line);
            QTimer::singleShot(settleMs, &app, [&controller] { reportWhenSettled(controller); });
        }
    });
    report({{QStringLiteral("event"), QStringLiteral("ready")}});
    return QApplication::exec();
}
