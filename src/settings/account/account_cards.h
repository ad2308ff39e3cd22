#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace tavrel {

class AccountTabViewModel;
class KeyCheckIndicator;
class SettingsStore;

// The name a signed-in card shows: first and last name, trimmed, joined by a space; "Account"
// when both are empty.
QString accountDisplayName(const QString& firstName, const QString& lastName);

// The surface both account cards are drawn on: a rounded tile in the control background colour.
class AccountCardSurface : public QFrame {
    Q_OBJECT

public:
    explicit AccountCardSurface(QWidget* parent = nullptr);

    // The default padding around the card's content.
    int padding() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The signed-in card: the account's name and e-mail and "Sign out", or the details error with
// "Try again".
class ConnectedAccountCard : public AccountCardSurface {
    Q_OBJECT

public:
    ConnectedAccountCard(AccountTabViewModel& model, SettingsStore& userDefaults,
                         QWidget* parent = nullptr);

    QLabel* header() const { return m_header; }
    QLabel* email() const { return m_email; }
    QLabel* errorText() const { return m_errorText; }
    QPushButton* signOutButton() const { return m_signOut; }
    QPushButton* retryButton() const { return m_retry; }
    bool showsError() const;

private:
    void refresh();

    AccountTabViewModel& m_model;
    SettingsStore& m_userDefaults;
    QWidget* m_details;
    QWidget* m_errorBlock;
    KeyCheckIndicator* m_progress;
    QLabel* m_header;
    QLabel* m_email;
    QLabel* m_errorText;
    QPushButton* m_signOut;
    QPushButton* m_errorSignOut;
    QPushButton* m_retry;
};

// The signed-out card: "Continue with Google" and the last sign-in error.
class LoggedOutCard : public AccountCardSurface {
    Q_OBJECT

public:
    explicit LoggedOutCard(AccountTabViewModel& model, QWidget* parent = nullptr);

    QPushButton* signInButton() const { return m_signIn; }
    QLabel* errorText() const { return m_errorText; }

private:
    void refresh();

    AccountTabViewModel& m_model;
    QPushButton* m_signIn;
    QWidget* m_divider;
    QLabel* m_errorText;
};

} // namespace tavrel
