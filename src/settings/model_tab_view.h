#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;

// The Model tab; for now a single empty card.
class ModelTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit ModelTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace tavrel
