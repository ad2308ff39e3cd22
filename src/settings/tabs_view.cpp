#include "settings/tabs_view.h"

#include "core/settings_store.h"
#include "credentials/api_key_health.h"
#include "insertion/smart_paste_hint.h"
#include "settings/permission_regression_banner.h"
#include "settings/settings_environment.h"
#include "settings/sidebar_row.h"
#include "settings/tab_view_factory.h"
#include "widgets/text_styles.h"

#include <QButtonGroup>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString savedWordsKey = QStringLiteral("savedWords");
const QString providerKey = QStringLiteral("transcription.provider");
const QString smartPasteKey = QStringLiteral("experimental.smartPasteFormatting");

constexpr int sidebarMinimumWidth = 160;
constexpr int sidebarIdealWidth = 180;

} // namespace

TabsView::TabsView(SettingsEnvironment& environment, Tabs initialTab,
                   IgnoredWordsCheck::Executor ignoredWordsExecutor, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_currentTab(initialTab),
      m_ignoredWords(std::move(ignoredWordsExecutor)) {
    setObjectName(QStringLiteral("tabs"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("split"));
    split->setChildrenCollapsible(false);
    split->addWidget(makeSidebar());
    split->addWidget(makeDetail());
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({sidebarIdealWidth, 10000});
    layout->addWidget(split);

    connect(&environment.userDefaults, &SettingsStore::valueChanged, this,
            [this](const QString& key) {
                if (key == savedWordsKey || key == providerKey)
                    checkIgnoredWords();
                else if (key == smartPasteKey || key == SmartPasteHint::hintsKey() ||
                         key == SmartPasteHint::dismissedKey())
                    updateBadges();
            });
    connect(&environment.keyHealth, &APIKeyHealth::statesChanged, this, &TabsView::updateBadges);
    connect(&m_ignoredWords, &IgnoredWordsCheck::resultChanged, this, &TabsView::updateBadges);
    updateBadges();
    checkIgnoredWords();
}

QWidget* TabsView::makeSidebar() {
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    auto* rows = new QVBoxLayout(sidebar);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(4);
    m_rowGroup = new QButtonGroup(this);
    m_rowGroup->setExclusive(true);
    for (Tabs tab : allTabs) {
        auto* row = new SidebarRow(tab, sidebar);
        row->setChecked(tab == m_currentTab);
        m_rowGroup->addButton(row);
        // Toggled, not clicked: a screen reader's "Toggle" action checks the row without a click.
        connect(row, &QAbstractButton::toggled, this, [this, tab](bool checked) {
            if (checked)
                selectTab(tab);
        });
        rows->addWidget(row);
        m_rows[tab] = row;
    }
    rows->addStretch();
    return sidebar;
}

QWidget* TabsView::makeDetail() {
    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("detail"));
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new QLabel(title(m_currentTab), detail);
    m_title->setObjectName(QStringLiteral("tabTitle"));
    m_title->setFont(textStyleFont(TextStyle::title2, font(), QFont::ExtraLight));
    m_title->setContentsMargins(8 + 8, 10, 8, 10);
    column->addWidget(m_title);

    auto* scroll = new QScrollArea(detail);
    scroll->setObjectName(QStringLiteral("detailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("detailContent"));
    m_detailStack = new QVBoxLayout(content);
    m_detailStack->setContentsMargins(0, 0, 0, 0);
    m_detailStack->setSpacing(8);
    m_banner = new PermissionRegressionBanner(m_environment.permissions, m_environment.userDefaults,
                                              content);
    m_detailStack->addWidget(m_banner);
    m_tabView = makeTabView(m_currentTab, m_environment, content);
    // Tabs with a list take the whole height; the others keep theirs at the top.
    m_detailStack->addWidget(m_tabView, 1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    return detail;
}

void TabsView::selectTab(Tabs tab) {
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    m_rows.at(tab)->setChecked(true);
    m_title->setText(title(tab));
    QWidget* fresh = makeTabView(tab, m_environment, m_tabView->parentWidget());
    delete m_detailStack->replaceWidget(m_tabView, fresh);
    // The old view may be the sender of the click that got here.
    m_tabView->hide();
    m_tabView->deleteLater();
    m_tabView = fresh;
    m_tabView->show();
}

QString TabsView::toolbarTitle() const {
    return m_title->text();
}

std::optional<QString> TabsView::badgeHelp(Tabs tab) const {
    SettingsStore& defaults = m_environment.userDefaults;
    switch (tab) {
    case Tabs::textInsertion:
        if (defaults.boolValue(smartPasteKey, true) &&
            !SmartPasteHint::visibleHints(defaults.data(SmartPasteHint::hintsKey()),
                                          defaults.data(SmartPasteHint::dismissedKey()))
                 .isEmpty())
            return QStringLiteral("Some apps could share more text around the cursor");
        return std::nullopt;
    case Tabs::dictionary:
        if (m_ignoredWords.result())
            return QStringLiteral("Some words are ignored by the selected model");
        return std::nullopt;
    case Tabs::account:
        if (m_environment.keyHealth.hasRejectedKey())
            return QStringLiteral("An API key was rejected by its provider");
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void TabsView::checkIgnoredWords() {
    SettingsStore& defaults = m_environment.userDefaults;
    m_ignoredWords.run({defaults.data(savedWordsKey).value_or(QByteArray()),
                        defaults.stringValue(providerKey, QStringLiteral("scribe_v2"))});
}

void TabsView::updateBadges() {
    for (auto [tab, row] : m_rows)
        row->setBadge(badgeHelp(tab));
}

} // namespace tavrel
