#pragma once

#include "settings/ignored_words_check.h"
#include "settings/tabs.h"

#include <QWidget>
#include <map>
#include <optional>

class QButtonGroup;
class QLabel;
class QVBoxLayout;

namespace tavrel {

class PermissionRegressionBanner;
class SidebarRow;
struct SettingsEnvironment;

// The tabs: a sidebar of seven rows with attention badges, and a detail column with the
// selected tab's title, the permission banner and the tab's view, built afresh on every switch.
class TabsView : public QWidget {
    Q_OBJECT

public:
    TabsView(SettingsEnvironment& environment, Tabs initialTab,
             IgnoredWordsCheck::Executor ignoredWordsExecutor = {}, QWidget* parent = nullptr);

    Tabs currentTab() const { return m_currentTab; }
    void selectTab(Tabs tab);

    // The badge's help text when the tab's row carries one.
    std::optional<QString> badgeHelp(Tabs tab) const;
    bool showsBadge(Tabs tab) const { return badgeHelp(tab).has_value(); }
    bool hasIgnoredWords() const { return m_ignoredWords.result(); }
    // Starts the background check of the stored words against the selected model.
    void checkIgnoredWords();

    SidebarRow* row(Tabs tab) const { return m_rows.at(tab); }
    QWidget* tabView() const { return m_tabView; }
    PermissionRegressionBanner* banner() const { return m_banner; }
    QString toolbarTitle() const;

private:
    QWidget* makeSidebar();
    QWidget* makeDetail();
    void updateBadges();

    SettingsEnvironment& m_environment;
    Tabs m_currentTab;
    IgnoredWordsCheck m_ignoredWords;
    std::map<Tabs, SidebarRow*> m_rows;
    QButtonGroup* m_rowGroup = nullptr;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_detailStack = nullptr;
    PermissionRegressionBanner* m_banner = nullptr;
    QWidget* m_tabView = nullptr;
};

} // namespace tavrel
