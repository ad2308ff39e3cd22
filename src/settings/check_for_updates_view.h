#pragma once

#include <QObject>
#include <QPushButton>

namespace tavrel {

class Updater;

// Follows the updater's flag: true exactly when a user-started check may begin now.
class CheckForUpdatesViewModel : public QObject {
    Q_OBJECT

public:
    explicit CheckForUpdatesViewModel(Updater& updater, QObject* parent = nullptr);

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

Q_SIGNALS:
    void canCheckForUpdatesChanged();

private:
    void setCanCheckForUpdates(bool canCheck);

    bool m_canCheckForUpdates = false;
};

// "Check for Updates", enabled while the updater allows a check.
class CheckForUpdatesView : public QPushButton {
    Q_OBJECT

public:
    explicit CheckForUpdatesView(Updater& updater, QWidget* parent = nullptr);

    const CheckForUpdatesViewModel& model() const { return m_model; }

private:
    CheckForUpdatesViewModel m_model;
};

} // namespace tavrel
