#include "settings/sounds/sounds_tab_view.h"

#include "core/settings_store.h"
#include "settings/settings_environment.h"
#include "settings/sounds/sound_option_row.h"
#include "widgets/section_box.h"
#include "widgets/separator_line.h"

#include <QVBoxLayout>

namespace tavrel {

SoundsTabView::SoundsTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent), m_store{&environment.userDefaults},
      m_notifications(environment.notifications) {
    setObjectName(QStringLiteral("soundsTab"));
    auto* card = new SectionBoxWithTitle(
        QStringLiteral("Sounds"),
        QStringLiteral("Plays a discreet cue when recording starts and stops. All cues are short "
                       "(under 200 ms) and capped at a polite volume."),
        this);
    card->setObjectName(QStringLiteral("soundsCard"));
    for (SoundEffectKind kind : allSoundEffectKinds) {
        auto* row = new SoundOptionRow(kind, environment.cuePreviews, card);
        connect(row, &SoundOptionRow::selectRequested, this, &SoundsTabView::select);
        card->contentLayout()->addWidget(row);
        if (kind != allSoundEffectKinds.back())
            card->contentLayout()->addWidget(new SeparatorLine(card));
        m_rows << row;
    }
    cards()->addWidget(card);
    cards()->addStretch();
    connect(&environment.userDefaults, &SettingsStore::valueChanged, this,
            [this](const QString& key) {
                if (key == m_store.key)
                    showSelection();
            });
    showSelection();
}

void SoundsTabView::select(SoundEffectKind kind) {
    m_store.select(kind, m_notifications);
}

SoundEffectKind SoundsTabView::selectedKind() const {
    return m_store.kindForPlaying();
}

void SoundsTabView::showSelection() {
    const SoundEffectKind selected = selectedKind();
    for (SoundOptionRow* row : m_rows)
        row->setSelected(row->kind() == selected);
}

} // namespace tavrel
