#include "settings/dictionary_tab_view.h"

#include "settings/section_box.h"

#include <QVBoxLayout>

namespace tavrel {

DictionaryTabView::DictionaryTabView(SettingsEnvironment&, QWidget* parent)
    : SettingsTabPage(parent) {
    cards()->addWidget(new SectionBox(this));
}

} // namespace tavrel
