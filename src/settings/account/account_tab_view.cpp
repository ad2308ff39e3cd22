#include "settings/account/account_tab_view.h"

#include "core/settings_store.h"
#include "credentials/api_key_view_model.h"
#include "settings/account/account_cards.h"
#include "settings/account/account_tab_view_model.h"
#include "settings/account/bring_your_own_key_section.h"
#include "settings/account/developer_reset_section.h"
#include "settings/api_key_sheet_host.h"
#include "settings/settings_environment.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString signedInKey = QStringLiteral("auth.isSignedIn");

} // namespace

AccountTabView::AccountTabView(SettingsEnvironment& environment, QWidget* parent)
    : SettingsTabPage(parent), m_environment(environment),
      m_model(new AccountTabViewModel(environment.auth, environment.openURL, isRunningForPreviews(),
                                      this)),
      m_apiKeyManager(new APIKeyViewModel(environment.keyHealth, this)),
      m_sheetHost(new APIKeySheetHost(
          this, *m_apiKeyManager,
          {environment.urlSession, environment.providerHosts, environment.clock})),
      m_keys(new BringYourOwnKeySection(*m_apiKeyManager, environment.keyHealth, this)),
      m_developer(new DeveloperResetSection(environment.userDefaults, environment.keyHealth,
                                            environment.developerAccountEmails, this)) {
    setObjectName(QStringLiteral("accountTab"));
    cards()->setSpacing(12);
    cards()->addWidget(m_keys);
    cards()->addWidget(m_developer);
    connect(&environment.userDefaults, &SettingsStore::valueChanged, this,
            [this](const QString& key) {
                if (key == signedInKey)
                    followSignedIn();
            });
    followSignedIn();
}

AccountTabView::~AccountTabView() {
    m_tabTask.cancel();
}

void AccountTabView::followSignedIn() {
    const bool signedIn = m_environment.userDefaults.boolValue(signedInKey, false);
    if (m_shownSignedIn == signedIn)
        return;
    m_shownSignedIn = signedIn;
    // Sign-out arrives from a button inside the old card: it goes once the click is handled.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    if (signedIn)
        m_card = new ConnectedAccountCard(*m_model, m_environment.userDefaults, this);
    else
        m_card = new LoggedOutCard(*m_model, this);
    cards()->insertWidget(0, m_card);
    // The tab's task: runs when the tab is shown and again on every change of the flag.
    m_tabTask.cancel();
    m_tabTask = spawnMain(
        [model = QPointer(m_model), signedIn](std::stop_token token) -> QCoro::Task<void> {
            if (model && !token.stop_requested())
                co_await model->handleSignedInChange(signedIn);
        });
}

} // namespace tavrel
