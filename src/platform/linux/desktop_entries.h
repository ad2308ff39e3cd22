#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavrel {

// What Tavrel reads of an application's desktop entry.
struct DesktopEntry {
    // The file name without ".desktop", sub-folders joined by "-".
    QString id;
    QString name;
    QString startupWMClass;
    // The program names of Exec and TryExec.
    QStringList programs;
    QStringList categories;
    // The Icon key: a theme icon's name or an image file's path.
    QString icon;
};

// The shown desktop entry, in the applications folders, whose id or StartupWMClass (compared
// without case) is the name given (an executable's or a window class's), else the first one
// whose program it is.
std::optional<DesktopEntry> desktopEntryFor(const QString& executableOrWindowClass);

// Reads the entries on a worker thread, so that the first paste does not wait for them.
void readDesktopEntriesAhead();

} // namespace tavrel
