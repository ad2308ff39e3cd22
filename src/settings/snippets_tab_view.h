#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;

// The Snippets tab; for now a single empty card.
class SnippetsTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit SnippetsTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace tavrel
