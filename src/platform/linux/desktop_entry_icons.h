#pragma once

#include "platform/application_icons.h"

#include <QStringList>

namespace tavrel {

// An application's icon named by the Icon key of its desktop entry: an image file when the key
// is a path, else looked up in the icon theme, the themes it inherits, "hicolor" and the pixmaps
// folder, scalable images first, then the nearest size not smaller than asked for.
class DesktopEntryIcons final : public ApplicationIcons {
public:
    // theme: the desktop's icon theme (empty: hicolor alone).
    explicit DesktopEntryIcons(const QString& theme);

    QImage icon(const QString& bundleIdentifier, int side) const override;

    // The file for an Icon value, or empty when none is found.
    QString iconFile(const QString& iconName, int side) const;

private:
    QStringList themeChain() const;

    QString m_theme;
};

} // namespace tavrel
