#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;

// The Sounds tab; for now a single empty card.
class SoundsTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit SoundsTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace tavrel
