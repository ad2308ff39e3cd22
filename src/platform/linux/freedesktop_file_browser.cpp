#include "platform/linux/freedesktop_file_browser.h"

#include "core/log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QUrl>

namespace tavrel {

namespace {

const Logger log("FileBrowser");

void openFolder(const QUrl& folder) {
    if (!QDesktopServices::openUrl(folder))
        log.error(QStringLiteral("No program could open %1").arg(folder.toString()));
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
                     [folder](QDBusPendingCallWatcher* finished) {
                         if (QDBusPendingReply<>(*finished).isError())
                             openFolder(folder);
                         finished->deleteLater();
                     });
}

} // namespace tavrel
