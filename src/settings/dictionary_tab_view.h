#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;

// The Dictionary tab; for now a single empty card.
class DictionaryTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit DictionaryTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace tavrel
