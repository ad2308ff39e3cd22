#pragma once

#include <QString>

namespace tavrel {

// The desktop's file browser.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;

    // Shows the folder selected in its parent's window; does not wait for the browser.
    virtual void revealFolder(const QString& path) = 0;
};

} // namespace tavrel
