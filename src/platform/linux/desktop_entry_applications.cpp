#include "platform/linux/desktop_entry_applications.h"

#include "platform/linux/atspi_call.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace tavrel {

namespace {

struct DesktopEntry {
    QString id;
    QString name;
    QString startupWMClass;
    QStringList programs;
};

QString programName(const QString& command) {
    QString first = command.trimmed().section(QLatin1Char(' '), 0, 0);
    return QFileInfo(first.remove(QLatin1Char('"'))).fileName();
}

std::optional<DesktopEntry> readEntry(const QString& path, const QString& id) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry{id, {}, {}, {}};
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
        else if (key == QLatin1String("NoDisplay") && value == QLatin1String("true"))
            return std::nullopt;
    }
    return entry;
}

std::optional<DesktopEntry> entryFor(const QString& executable) {
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            const std::optional<DesktopEntry> entry = readEntry(path, id);
            if (!entry)
                continue;
            if (entry->startupWMClass.compare(executable, Qt::CaseInsensitive) == 0 ||
                entry->programs.contains(executable))
                return entry;
        }
    }
    return std::nullopt;
}

std::optional<QString> accessibilityName(qint64 processId) {
    ensureAtspiReady();
    AccessibilityReadDeadline deadline(std::chrono::milliseconds(500));
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return std::nullopt;
    std::optional<QString> name;
    const int count = atspiCall([&](GError** error) {
                          return atspi_accessible_get_child_count(desktop, error);
                      }).value_or(0);
    for (int i = 0; i < count && !name; ++i) {
        AtspiAccessible* application =
            atspiCall([&](GError** error) {
                return atspi_accessible_get_child_at_index(desktop, i, error);
            }).value_or(nullptr);
        if (!application)
            continue;
        const auto pid = atspiCall(
            [&](GError** error) { return atspi_accessible_get_process_id(application, error); });
        if (pid && qint64(*pid) == processId) {
            const auto text = atspiCall(
                [&](GError** error) { return atspi_accessible_get_name(application, error); });
            if (text && *text) {
                const QString found = QString::fromUtf8(*text);
                g_free(*text);
                if (!found.isEmpty())
                    name = found;
            }
        }
        g_object_unref(application);
    }
    g_object_unref(desktop);
    return name;
}

} // namespace

std::optional<RunningApplication> DesktopEntryApplications::application(qint64 processId) {
    if (processId <= 0)
        return std::nullopt;
    const QString executable =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(processId))).fileName();
    if (executable.isEmpty())
        return std::nullopt;
    const std::optional<DesktopEntry> entry = entryFor(executable);
    RunningApplication application;
    application.bundleIdentifier = entry ? entry->id : executable;
    if (entry && !entry->name.isEmpty())
        application.localizedName = entry->name;
    else
        application.localizedName = accessibilityName(processId);
    return application;
}

RunningApplications& RunningApplications::system() {
    static DesktopEntryApplications applications;
    return applications;
}

} // namespace tavrel
