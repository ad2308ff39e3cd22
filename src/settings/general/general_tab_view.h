#pragma once

#include "settings/settings_tab_page.h"

#include <memory>

namespace tavrel {

class ShortcutCaptureCount;
class ShortcutEditorSelection;
class Updater;
struct SettingsEnvironment;

// The General tab: launch at login, the three global shortcuts, updates and the developer card.
class GeneralTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit GeneralTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
    ~GeneralTabView() override;

private:
    QWidget* makeShortcutsCard(SettingsEnvironment& environment);
    QWidget* makeUpdatesCard(Updater& updater);

    std::shared_ptr<ShortcutCaptureCount> m_captures;
    ShortcutEditorSelection* m_editorSelection;
};

} // namespace tavrel
