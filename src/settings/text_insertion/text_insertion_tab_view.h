#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

class ContextPasteHistoryCard;
class InsertionMethodCard;
class MatchSurroundingTextCard;
struct SettingsEnvironment;

// The Text Insertion tab: smart paste formatting with its demo and hints, the paste history per
// place, and the insertion method.
class TextInsertionTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit TextInsertionTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);

    MatchSurroundingTextCard* matchSurroundingTextCard() const { return m_matchCard; }
    ContextPasteHistoryCard* historyCard() const { return m_historyCard; }
    InsertionMethodCard* methodCard() const { return m_methodCard; }

private:
    MatchSurroundingTextCard* m_matchCard;
    ContextPasteHistoryCard* m_historyCard;
    InsertionMethodCard* m_methodCard;
};

} // namespace tavrel
