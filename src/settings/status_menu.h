#pragma once

#include <QMenu>
#include <functional>

namespace tavrel {

class CheckForUpdatesViewModel;
class Updater;

// The tray icon's menu: "Settings", a divider, "Check for Updates" (only with an updater),
// "Quit", and the application's name and version at the foot.
class StatusMenu : public QMenu {
    Q_OBJECT

public:
    // footer: the name and version, one space apart.
    StatusMenu(Updater* updater, std::function<void()> openSettings, const QString& footer,
               QWidget* parent = nullptr);

private:
    CheckForUpdatesViewModel* m_updates = nullptr;
};

} // namespace tavrel
