#include "platform/linux/desktop_entries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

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
    DesktopEntry entry{id, {}, {}, {}, {}};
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
        else if (key == QLatin1String("Categories"))
            entry.categories = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("NoDisplay") && value == QLatin1String("true"))
            return std::nullopt;
    }
    return entry;
}

} // namespace

std::optional<DesktopEntry> desktopEntryFor(const QString& executableOrWindowClass) {
    if (executableOrWindowClass.isEmpty())
        return std::nullopt;
    // An entry named after the program, or naming its window class, wins over one that only
    // runs the program (a settings entry "xfce4-terminal --preferences").
    std::optional<DesktopEntry> runsProgram;
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            std::optional<DesktopEntry> entry = readEntry(path, id);
            if (!entry)
                continue;
            if (entry->id == executableOrWindowClass ||
                entry->startupWMClass.compare(executableOrWindowClass, Qt::CaseInsensitive) == 0)
                return entry;
            if (!runsProgram && entry->programs.contains(executableOrWindowClass))
                runsProgram = std::move(entry);
        }
    }
    return runsProgram;
}

} // namespace tavrel
