#include "settings/tab_view_factory.h"

#include "settings/account/account_tab_view.h"
#include "settings/dictionary/dictionary_tab_view.h"
#include "settings/general/general_tab_view.h"
#include "settings/model/model_tab_view.h"
#include "settings/snippets/snippets_tab_view.h"
#include "settings/sounds/sounds_tab_view.h"
#include "settings/text_insertion/text_insertion_tab_view.h"

namespace tavrel {

QWidget* makeTabView(Tabs tab, SettingsEnvironment& environment, QWidget* parent) {
    switch (tab) {
    case Tabs::home:
        return new GeneralTabView(environment, parent);
    case Tabs::model:
        return new ModelTabView(environment, parent);
    case Tabs::textInsertion:
        return new TextInsertionTabView(environment, parent);
    case Tabs::dictionary:
        return new DictionaryTabView(environment, parent);
    case Tabs::snippets:
        return new SnippetsTabView(environment, parent);
    case Tabs::sounds:
        return new SoundsTabView(environment, parent);
    case Tabs::account:
        return new AccountTabView(environment, parent);
    }
    return nullptr;
}

} // namespace tavrel
