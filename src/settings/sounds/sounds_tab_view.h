#pragma once

#include "feedback/sound_effect_defaults_store.h"
#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;
class NotificationHub;
class SoundOptionRow;

// The Sounds tab: one card with a row per cue kind. The chosen row follows "sound.effectKind"
// live; a stored text that names no kind shows Duet as chosen and stays until a row is chosen.
class SoundsTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit SoundsTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);

    // Stores the kind and announces it, unless it is what is stored already.
    void select(SoundEffectKind kind);
    // The kind shown as chosen.
    SoundEffectKind selectedKind() const;
    QList<SoundOptionRow*> rows() const { return m_rows; }

private:
    void showSelection();

    SoundEffectDefaultsStore m_store;
    NotificationHub& m_notifications;
    QList<SoundOptionRow*> m_rows;
};

} // namespace tavrel
