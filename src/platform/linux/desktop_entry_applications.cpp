#include "platform/linux/desktop_entry_applications.h"

#include "platform/linux/atspi_call.h"
#include "platform/linux/desktop_entries.h"

#include <QFile>
#include <QFileInfo>

namespace tavrel {

namespace {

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
    const std::optional<DesktopEntry> entry = desktopEntryFor(executable);
    RunningApplication application;
    application.bundleIdentifier = entry ? entry->id : executable;
    if (entry && !entry->name.isEmpty())
        application.localizedName = entry->name;
    else
        application.localizedName = accessibilityNameOf(processId, executable);
    return application;
}

std::optional<QString> DesktopEntryApplications::accessibilityNameOf(qint64 processId,
                                                                     const QString& executable) {
    const QPair<qint64, QString> key(processId, executable);
    {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_accessibilityNames.constFind(key);
            found != m_accessibilityNames.cend())
            return *found;
    }
    const std::optional<QString> name = accessibilityName(processId);
    // An application not yet on the bus is asked again next time.
    if (name) {
        std::lock_guard lock(m_mutex);
        m_accessibilityNames.insert(key, *name);
    }
    return name;
}

RunningApplications& RunningApplications::system() {
    static DesktopEntryApplications applications;
    return applications;
}

} // namespace tavrel
