#include "platform/linux/desktop_entries.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStandardPaths>
#include <QTextStream>
#include <QThreadPool>
#include <memory>
#include <mutex>

namespace tavrel {

namespace {

QString programName(const QString& command) {
    QString first = command.trimmed().section(QLatin1Char(' '), 0, 0);
    return QFileInfo(first.remove(QLatin1Char('"'))).fileName();
}

std::optional<DesktopEntry> readEntry(const QString& path, const QString& id) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry{id, {}, {}, {}, {}, {}};
    bool inMainGroup = false;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWMClass = value;
        else if (key == QLatin1String("Exec") || key == QLatin1String("TryExec"))
            entry.programs.append(programName(value));
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Categories"))
            entry.categories = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("NoDisplay") && value == QLatin1String("true"))
            return std::nullopt;
    }
    return entry;
}

// The shown entries of every applications folder, in folder order, with the modification time
// of each folder read: a folder changes its time when an entry is added, removed or renamed.
struct DesktopEntryScan {
    QHash<QString, QDateTime> folderTimes;
    std::shared_ptr<const QList<DesktopEntry>> entries;
};

DesktopEntryScan scanDesktopEntries() {
    DesktopEntryScan scan;
    auto entries = std::make_shared<QList<DesktopEntry>>();
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        scan.folderTimes.insert(folder, QFileInfo(folder).lastModified());
        while (folders.hasNext()) {
            const QString path = folders.next();
            scan.folderTimes.insert(path, QFileInfo(path).lastModified());
        }
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (std::optional<DesktopEntry> entry = readEntry(path, id))
                entries->append(std::move(*entry));
        }
    }
    scan.entries = std::move(entries);
    return scan;
}

bool isCurrent(const DesktopEntryScan& scan) {
    if (!scan.entries)
        return false;
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : folders) {
        if (!scan.folderTimes.contains(folder))
            return false;
    }
    for (auto it = scan.folderTimes.cbegin(); it != scan.folderTimes.cend(); ++it) {
        if (QFileInfo(it.key()).lastModified() != it.value())
            return false;
    }
    return true;
}

// Read once and again only when a folder changed: the paste road asks for entries several
// times per paste, and a desktop holds hundreds of them.
std::shared_ptr<const QList<DesktopEntry>> shownDesktopEntries() {
    static std::mutex mutex;
    static DesktopEntryScan scan;
    std::lock_guard lock(mutex);
    if (!isCurrent(scan))
        scan = scanDesktopEntries();
    return scan.entries;
}

} // namespace

std::optional<DesktopEntry> desktopEntryFor(const QString& executableOrWindowClass) {
    if (executableOrWindowClass.isEmpty())
        return std::nullopt;
    const std::shared_ptr<const QList<DesktopEntry>> entries = shownDesktopEntries();
    // An entry named after the program, or naming its window class, wins over one that only
    // runs the program (a settings entry "xfce4-terminal --preferences").
    const DesktopEntry* runsProgram = nullptr;
    for (const DesktopEntry& entry : *entries) {
        if (entry.id == executableOrWindowClass ||
            entry.startupWMClass.compare(executableOrWindowClass, Qt::CaseInsensitive) == 0)
            return entry;
        if (!runsProgram && entry.programs.contains(executableOrWindowClass))
            runsProgram = &entry;
    }
    return runsProgram ? std::optional<DesktopEntry>(*runsProgram) : std::nullopt;
}

void readDesktopEntriesAhead() {
    QThreadPool::globalInstance()->start([] { shownDesktopEntries(); });
}

} // namespace tavrel
