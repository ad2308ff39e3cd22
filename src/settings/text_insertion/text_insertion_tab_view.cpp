#include "settings/text_insertion/text_insertion_tab_view.h"

#include "settings/settings_environment.h"
#include "settings/text_insertion/context_paste_history_card.h"
#include "settings/text_insertion/insertion_method_card.h"
#include "settings/text_insertion/match_surrounding_text_card.h"

#include <QVBoxLayout>

namespace tavrel {

TextInsertionTabView::TextInsertionTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent),
      m_matchCard(new MatchSurroundingTextCard(environment.userDefaults, environment.clock,
                                               environment.motion, environment.openInspector,
                                               this)),
      m_historyCard(new ContextPasteHistoryCard(
          environment.localModelStore, environment.applicationIcons, environment.storeReads, this)),
      m_methodCard(new InsertionMethodCard(environment.userDefaults, this)) {
    setObjectName(QStringLiteral("textInsertionTab"));
    cards()->addWidget(m_matchCard);
    cards()->addWidget(m_historyCard);
    cards()->addWidget(m_methodCard);
}

} // namespace tavrel
