#include "app/settings_window.h"

#include "settings/content_view.h"

#include <QVBoxLayout>

namespace tavrel {

SettingsWindow::SettingsWindow(SettingsEnvironment& environment, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ContentView(environment, Tabs::home, this));
    resize(760, 580);
}

} // namespace tavrel
