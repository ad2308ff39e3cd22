#pragma once

#include "core/async/task.h"
#include "settings/settings_tab_page.h"

#include <optional>

namespace tavrel {

struct SettingsEnvironment;
class AccountTabViewModel;
class APIKeySheetHost;
class APIKeyViewModel;
class BringYourOwnKeySection;
class DeveloperResetSection;

// The Account tab: the sign-in card (signed in or out, following "auth.isSignedIn"), the own
// API keys and, for developer accounts, the erase of all local data.
class AccountTabView : public SettingsTabPage {
    Q_OBJECT

public:
    explicit AccountTabView(SettingsEnvironment& environment, QWidget* parent = nullptr);
    ~AccountTabView() override;

    AccountTabViewModel& model() const { return *m_model; }
    APIKeyViewModel& apiKeyManager() const { return *m_apiKeyManager; }
    APIKeySheetHost& sheetHost() const { return *m_sheetHost; }
    QWidget* card() const { return m_card; }
    BringYourOwnKeySection* keysSection() const { return m_keys; }
    DeveloperResetSection* developerSection() const { return m_developer; }

private:
    void followSignedIn();

    SettingsEnvironment& m_environment;
    AccountTabViewModel* m_model;
    APIKeyViewModel* m_apiKeyManager;
    APIKeySheetHost* m_sheetHost;
    QWidget* m_card = nullptr;
    BringYourOwnKeySection* m_keys;
    DeveloperResetSection* m_developer;
    std::optional<bool> m_shownSignedIn;
    TaskHandle<void> m_tabTask;
};

} // namespace tavrel
