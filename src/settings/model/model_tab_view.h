#pragma once

#include "settings/settings_tab_page.h"

namespace tavrel {

struct SettingsEnvironment;
class TranscriptionSection;

// The Model tab: the speech-to-text model, its key and its parameters.
class ModelTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit ModelTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);

    TranscriptionSection* section() const { return m_section; }

private:
    TranscriptionSection* m_section;
};

} // namespace tavrel
