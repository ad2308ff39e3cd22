#include "platform/linux/desktop_entry_icons.h"

#include "platform/linux/desktop_entries.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QSettings>
#include <QStandardPaths>
#include <limits>

namespace tavrel {

namespace {

const QStringList extensions = {QStringLiteral(".svg"), QStringLiteral(".png"),
                                QStringLiteral(".xpm")};

// Where icon themes live, most personal first.
QStringList iconBaseFolders() {
    QStringList folders = {QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/icons"));
    return folders;
}

struct ThemeFolder {
    QString path;
    int size = 0;
    bool scalable = false;
};

// The size folders a theme's index lists, with their nominal sizes.
QList<ThemeFolder> themeFolders(const QString& themeRoot) {
    QList<ThemeFolder> folders;
    QSettings index(themeRoot + QStringLiteral("/index.theme"), QSettings::IniFormat);
    // QSettings splits the comma-separated list itself.
    const QStringList listed = index.value(QStringLiteral("Icon Theme/Directories")).toStringList();
    for (const QString& entry : listed) {
        const QString folder = entry.trimmed();
        if (folder.isEmpty())
            continue;
        index.beginGroup(folder);
        folders.append(
            {themeRoot + QLatin1Char('/') + folder, index.value(QStringLiteral("Size")).toInt(),
             index.value(QStringLiteral("Type")).toString() == QLatin1String("Scalable")});
        index.endGroup();
    }
    return folders;
}

QString inheritedTheme(const QString& theme) {
    for (const QString& base : iconBaseFolders()) {
        const QString indexFile = base + QLatin1Char('/') + theme + QStringLiteral("/index.theme");
        if (!QFileInfo::exists(indexFile))
            continue;
        QSettings index(indexFile, QSettings::IniFormat);
        // QSettings splits the comma-separated list itself.
        const QStringList parents =
            index.value(QStringLiteral("Icon Theme/Inherits")).toStringList();
        return parents.isEmpty() ? QString() : parents.first().trimmed();
    }
    return {};
}

// Scalable first; then the smallest size not below side; then the largest.
bool isBetter(const ThemeFolder& candidate, const ThemeFolder& best, int side) {
    if (candidate.scalable != best.scalable)
        return candidate.scalable;
    const bool candidateFits = candidate.size >= side;
    const bool bestFits = best.size >= side;
    if (candidateFits != bestFits)
        return candidateFits;
    return candidateFits ? candidate.size < best.size : candidate.size > best.size;
}

QString fileIn(const QString& folder, const QString& name) {
    for (const QString& extension : extensions) {
        const QString path = folder + QLatin1Char('/') + name + extension;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QImage loadImage(const QString& path, int side) {
    QImageReader reader(path);
    if (reader.format() == "svg" || reader.format() == "svgz" ||
        path.endsWith(QLatin1String(".svg")))
        reader.setScaledSize(QSize(side, side));
    QImage image = reader.read();
    if (image.isNull() || image.size() == QSize(side, side))
        return image;
    return image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

DesktopEntryIcons::DesktopEntryIcons(const QString& theme) : m_theme(theme) {}

QStringList DesktopEntryIcons::themeChain() const {
    QStringList chain;
    for (QString theme = m_theme; !theme.isEmpty() && !chain.contains(theme) && chain.size() < 8;
         theme = inheritedTheme(theme))
        chain.append(theme);
    chain.removeAll(QStringLiteral("hicolor"));
    chain.append(QStringLiteral("hicolor"));
    return chain;
}

QString DesktopEntryIcons::iconFile(const QString& iconName, int side) const {
    if (iconName.isEmpty())
        return {};
    if (QDir::isAbsolutePath(iconName))
        return QFileInfo(iconName).isFile() ? iconName : QString();
    // A bare name must not climb out of the theme folders.
    if (iconName.contains(QLatin1Char('/')))
        return {};
    const QStringList bases = iconBaseFolders();
    for (const QString& theme : themeChain()) {
        std::optional<ThemeFolder> best;
        QString bestFile;
        for (const QString& base : bases) {
            const QString root = base + QLatin1Char('/') + theme;
            if (!QFileInfo(root).isDir())
                continue;
            for (const ThemeFolder& folder : themeFolders(root)) {
                const QString file = fileIn(folder.path, iconName);
                if (file.isEmpty() || (best && !isBetter(folder, *best, side)))
                    continue;
                best = folder;
                bestFile = file;
            }
        }
        if (!bestFile.isEmpty())
            return bestFile;
    }
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString file = fileIn(data + QStringLiteral("/pixmaps"), iconName);
        if (!file.isEmpty())
            return file;
    }
    return {};
}

QImage DesktopEntryIcons::icon(const QString& bundleIdentifier, int side) const {
    if (side <= 0)
        return {};
    const std::optional<DesktopEntry> entry = desktopEntryFor(bundleIdentifier);
    if (!entry)
        return {};
    const QString file = iconFile(entry->icon, side);
    return file.isEmpty() ? QImage() : loadImage(file, side);
}

ApplicationIcons& ApplicationIcons::system() {
    static DesktopEntryIcons icons(QIcon::themeName());
    return icons;
}

} // namespace tavrel
