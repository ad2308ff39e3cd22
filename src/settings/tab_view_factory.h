#pragma once

#include "settings/tabs.h"

class QWidget;

namespace tavrel {

struct SettingsEnvironment;

// Builds a fresh view of the tab: no tab keeps view state across switches.
QWidget* makeTabView(Tabs tab, SettingsEnvironment& environment, QWidget* parent);

} // namespace tavrel
