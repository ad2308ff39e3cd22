#include "settings/general/general_tab_view.h"

#include "core/environment.h"
#include "settings/check_for_updates_view.h"
#include "settings/general/developer_section.h"
#include "settings/general/preferences_input.h"
#include "settings/general/shortcut_capture_count.h"
#include "settings/general/shortcut_editor_selection.h"
#include "settings/general/shortcut_input.h"
#include "settings/settings_environment.h"
#include "shortcuts/shortcuts.h"
#include "widgets/section_box.h"
#include "widgets/separator_line.h"
#include "widgets/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

GeneralTabView::GeneralTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent),
      m_captures(std::make_shared<ShortcutCaptureCount>(environment.notifications)),
      m_editorSelection(new ShortcutEditorSelection(m_captures, this)) {
    setObjectName(QStringLiteral("generalTab"));
    cards()->addWidget(new PreferencesInput(environment.userDefaults,
                                            LaunchAtLoginService(environment.loginItems), this));
    cards()->addWidget(makeShortcutsCard(environment));
    if (environment.updater)
        cards()->addWidget(makeUpdatesCard(*environment.updater));
    cards()->addWidget(new DeveloperSection(
        environment.userDefaults, environment.developerAccountEmails, environment.auth, this));
}

GeneralTabView::~GeneralTabView() = default;

QWidget* GeneralTabView::makeShortcutsCard(SettingsEnvironment& environment) {
    auto* card = new SectionBoxWithTitle(tr("Keyboard Shortcuts"), std::nullopt, this);
    card->setObjectName(QStringLiteral("keyboardShortcutsCard"));
    Shortcuts& shortcuts = environment.shortcuts;
    const std::pair<QString, ShortcutStore*> rows[] = {
        {tr("Toggle Recording"), &shortcuts.toggleRecording()},
        {tr("Hold to Speak"), &shortcuts.holdToSpeak()},
        {tr("Retry Last Recording"), &shortcuts.retryLastRecording()},
    };
    bool first = true;
    for (const auto& [label, store] : rows) {
        if (!first)
            card->contentLayout()->addWidget(new SeparatorLine(card));
        first = false;
        card->contentLayout()->addWidget(new ShortcutInput(
            label, *store, *m_editorSelection, m_captures, shortcuts.registrationState(), card));
    }
    return card;
}

QWidget* GeneralTabView::makeUpdatesCard(Updater& updater) {
    auto* card = new SectionBoxWithTitle(tr("Updates"), std::nullopt, this);
    card->setObjectName(QStringLiteral("updatesCard"));
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new QLabel(tr("Stay on the latest version of Tavrel."), card));
    auto* version = new QLabel(tr("Currently version ") + appVersionString(), card);
    version->setObjectName(QStringLiteral("currentVersionLabel"));
    version->setFont(textStyleFont(TextStyle::caption, font()));
    version->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(version);
    row->addLayout(texts);
    row->addStretch();
    row->addWidget(new CheckForUpdatesView(updater, card));
    card->contentLayout()->addLayout(row);
    return card;
}

} // namespace tavrel
