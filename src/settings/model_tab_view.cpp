#include "settings/model_tab_view.h"

#include "settings/section_box.h"

#include <QVBoxLayout>

namespace tavrel {

ModelTabView::ModelTabView(SettingsEnvironment&, QWidget* parent) : SettingsTabPage(parent) {
    cards()->addWidget(new SectionBox(this));
}

} // namespace tavrel
