#include "app/settings_window.h"

#include "platform/window_system.h"
#include "settings/content_view.h"
#include "widgets/widget_accessibility.h"

#include <QDialog>
#include <QVBoxLayout>

namespace tavrel {

namespace {

// Screen readers announce a window, with its title, by its role: a plain widget would read as
// a filler.
class SettingsWindowAccessible : public QAccessibleWidget {
public:
    explicit SettingsWindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}
};

} // namespace

SettingsWindow::SettingsWindow(SettingsEnvironment& environment, QWidget* parent)
    : QWidget(parent) {
    installAccessibleFactory<SettingsWindow, SettingsWindowAccessible>();
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ContentView(environment, Tabs::home, this));
    resize(760, 580);
    callBeforeCloseRequests(this, [this] { dismissSheets(); });
}

// A close that comes while a sheet is over the window would be dropped, as comes one sent just
// after a press on the sheet made through the accessibility layer, which acts only a moment
// later: each sheet is asked to go first, as Escape asks it. The key sheet goes as with
// "Cancel"; the onboarding's last sheet stays, and keeps the window.
void SettingsWindow::dismissSheets() {
    for (QDialog* sheet : findChildren<QDialog*>()) {
        if (sheet->isVisible() && sheet->isModal())
            sheet->reject();
    }
}

} // namespace tavrel
