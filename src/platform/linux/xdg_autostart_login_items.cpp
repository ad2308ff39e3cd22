#include "platform/linux/xdg_autostart_login_items.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace tavrel {

XdgAutostartLoginItems::XdgAutostartLoginItems(QString entryPath, QString executablePath)
    : m_entryPath(std::move(entryPath)), m_executablePath(std::move(executablePath)) {}

QString XdgAutostartLoginItems::defaultEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/tavrel.desktop");
}

QString XdgAutostartLoginItems::execValue(const QString& program) {
    for (const QChar c : program)
        if (c.category() == QChar::Other_Control)
            return {};
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    QString argument = program;
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const bool needsQuotes =
        std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    if (needsQuotes) {
        QString quoted;
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        argument = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The Exec key is itself a string value: its backslashes are escaped once more.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return argument;
}

LoginItemStatus XdgAutostartLoginItems::status() const {
    QFile entry(m_entryPath);
    if (!entry.open(QIODevice::ReadOnly))
        return LoginItemStatus::notRegistered;
    while (!entry.atEnd()) {
        const QByteArray line = entry.readLine().trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return LoginItemStatus::notRegistered;
    }
    return LoginItemStatus::enabled;
}

void XdgAutostartLoginItems::registerItem() {
    const QString exec = execValue(m_executablePath);
    if (exec.isEmpty())
        throw LoginItemError(LoginItemError::writeFailed,
                             QStringLiteral("Tavrel's location cannot be written into an "
                                            "autostart entry."));
    const QString contents = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Tavrel\n"
                                            "Comment=Dictation in any application\n"
                                            "Exec=%1\n"
                                            "Icon=tavrel\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(exec);
    QDir().mkpath(QFileInfo(m_entryPath).absolutePath());
    QSaveFile file(m_entryPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents.toUtf8()) < 0 || !file.commit())
        throw LoginItemError(
            LoginItemError::writeFailed,
            QStringLiteral("Couldn't write the autostart entry: %1").arg(file.errorString()));
}

void XdgAutostartLoginItems::unregisterItem() {
    if (!QFile::exists(m_entryPath))
        throw LoginItemError(LoginItemError::jobNotFound,
                             QStringLiteral("Tavrel is not set to start at login."));
    QFile entry(m_entryPath);
    if (!entry.remove())
        throw LoginItemError(
            LoginItemError::writeFailed,
            QStringLiteral("Couldn't remove the autostart entry: %1").arg(entry.errorString()));
}

bool XdgAutostartLoginItems::openSettings() {
    const QString folder = QFileInfo(m_entryPath).absolutePath();
    QDir().mkpath(folder);
    // The folder is one argument of its own: no shell reads it.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

LoginItems& LoginItems::system() {
    static XdgAutostartLoginItems items(XdgAutostartLoginItems::defaultEntryPath(),
                                        QCoreApplication::applicationFilePath());
    return items;
}

} // namespace tavrel
