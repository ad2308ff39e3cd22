#pragma once

#include <QIcon>
#include <QString>

namespace tavrel {

// Registers the resources compiled into the program (cue sounds, icons); safe to call often.
void ensureBundledResources();

// Folder of the cue sounds inside the program's resources.
QString bundledSoundsFolder();

// The tray icon, "MenuBarIcon".
QIcon menuBarIcon();

} // namespace tavrel
