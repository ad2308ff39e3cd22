#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace tavrel {

// The settings window's tabs, in sidebar order.
enum class Tabs { home, model, textInsertion, dictionary, snippets, sounds, account };

constexpr std::array<Tabs, 7> allTabs{Tabs::home,       Tabs::model,    Tabs::textInsertion,
                                      Tabs::dictionary, Tabs::snippets, Tabs::sounds,
                                      Tabs::account};

QString title(Tabs tab);
// The symbol drawn on the row's tile; some tabs have a filled form for the selected row.
QString symbolName(Tabs tab, bool isSelected);
QColor tint(Tabs tab);
// The case's name, used in object names ("tab.home").
QString caseName(Tabs tab);

} // namespace tavrel
