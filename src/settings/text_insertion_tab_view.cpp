#include "settings/text_insertion_tab_view.h"

#include "settings/section_box.h"

#include <QVBoxLayout>

namespace tavrel {

TextInsertionTabView::TextInsertionTabView(SettingsEnvironment&, QWidget* parent)
    : SettingsTabPage(parent) {
    cards()->addWidget(new SectionBox(this));
}

} // namespace tavrel
