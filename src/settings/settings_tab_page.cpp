#include "settings/settings_tab_page.h"

#include "widgets/layout_metrics.h"

#include <QVBoxLayout>

namespace tavrel {

SettingsTabPage::SettingsTabPage(QWidget* parent)
    : QWidget(parent), m_cards(new QVBoxLayout(this)) {
    m_cards->setContentsMargins(defaultPadding, 0, defaultPadding, defaultPadding);
    m_cards->setSpacing(defaultPadding);
    m_cards->setAlignment(Qt::AlignTop);
}

void SettingsTabPage::fillHeight() {
    m_cards->setAlignment(Qt::Alignment());
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

} // namespace tavrel
