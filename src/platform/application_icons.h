#pragma once

#include <QImage>
#include <QString>

namespace tavrel {

// The icons the desktop shows for installed applications.
class ApplicationIcons {
public:
    virtual ~ApplicationIcons() = default;

    // The icon of the application with that bundle identifier (a desktop entry id, else an
    // executable's name), side × side pixels; a null image when no installed application has
    // that identifier or its icon cannot be found. Reads files: call it off the main thread. Safe
    // from any thread.
    virtual QImage icon(const QString& bundleIdentifier, int side) const = 0;

    // Desktop entries and the icon theme. Create it on the main thread.
    static ApplicationIcons& system();
};

} // namespace tavrel
