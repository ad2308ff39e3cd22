#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;

// The General tab; for now a single empty card.
class GeneralTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit GeneralTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace tavrel
