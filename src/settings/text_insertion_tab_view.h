#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;

// The Text Insertion tab; for now a single empty card.
class TextInsertionTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit TextInsertionTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace tavrel
