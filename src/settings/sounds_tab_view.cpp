#include "settings/sounds_tab_view.h"

#include "settings/section_box.h"

#include <QVBoxLayout>

namespace tavrel {

SoundsTabView::SoundsTabView(SettingsEnvironment&, QWidget* parent) : SettingsTabPage(parent) {
    cards()->addWidget(new SectionBox(this));
}

} // namespace tavrel
