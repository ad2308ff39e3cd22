#pragma once

#include "platform/file_browser.h"

namespace tavrel {

// Asks the session's file manager over D-Bus (org.freedesktop.FileManager1 ShowItems); when
// none answers, opens the folder with xdg-open instead.
class FreedesktopFileBrowser final : public FileBrowser {
public:
    void revealFolder(const QString& path) override;
};

} // namespace tavrel
