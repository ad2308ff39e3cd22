#include "platform/linux/freedesktop_file_browser.h"

#include "core/log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QUrl>

namespace tavrel {

namespace {

const Logger log("FileBrowser");

// The folder's path is one argument of its own: no shell reads it.
void openFolder(const QString& path) {
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {path}))
        log.error(QStringLiteral("xdg-open could not open %1").arg(path));
}

} // namespace

void FreedesktopFileBrowser::revealFolder(const QString& path) {
    const QUrl folder = QUrl::fromLocalFile(path);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{folder.toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager that is slow to start must not hold up the window.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path](QDBusPendingCallWatcher* finished) {
                         if (QDBusPendingReply<>(*finished).isError())
                             openFolder(path);
                         finished->deleteLater();
                     });
}

} // namespace tavrel
