#include "app/environment.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(tavrel::appBundleName());
    QApplication::setApplicationVersion(tavrel::appVersionString());
    QApplication::setQuitOnLastWindowClosed(false);

    QMenu menu;
    QObject::connect(menu.addAction(QObject::tr("Quit")), &QAction::triggered, &app,
                     &QApplication::quit);
    QSystemTrayIcon tray(QIcon::fromTheme(QStringLiteral("audio-input-microphone")));
    tray.setToolTip(QStringLiteral("Tavrel"));
    tray.setContextMenu(&menu);
    tray.show();

    return QApplication::exec();
}
