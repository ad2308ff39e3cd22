#include "app/settings_window.h"

namespace tavrel {

SettingsWindow::SettingsWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Settings"));
    resize(720, 520);
}

} // namespace tavrel
