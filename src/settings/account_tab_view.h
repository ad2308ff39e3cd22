#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;

// The Account tab; for now a single empty card.
class AccountTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit AccountTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace tavrel
