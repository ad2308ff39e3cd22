#pragma once

#include "platform/file_browser.h"

#include <QStringList>

namespace tavrel {

// Notes the folders it was asked to show.
class InMemoryFileBrowser final : public FileBrowser {
public:
    void revealFolder(const QString& path) override { revealed << path; }

    QStringList revealed;
};

} // namespace tavrel
