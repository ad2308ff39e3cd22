#include "settings/model/model_tab_view.h"

#include "settings/model/transcription_section.h"
#include "settings/settings_environment.h"

#include <QVBoxLayout>

namespace tavrel {

ModelTabView::ModelTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent),
      m_section(new TranscriptionSection(
          environment.userDefaults, environment.keyHealth,
          {environment.urlSession, environment.providerHosts, environment.clock},
          environment.motion, this)) {
    setObjectName(QStringLiteral("modelTab"));
    cards()->addWidget(m_section);
}

} // namespace tavrel
