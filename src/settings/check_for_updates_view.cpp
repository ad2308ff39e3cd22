#include "settings/check_for_updates_view.h"

#include "platform/updater.h"

namespace tavrel {

CheckForUpdatesViewModel::CheckForUpdatesViewModel(Updater& updater, QObject* parent)
    : QObject(parent) {
    connect(&updater, &Updater::canCheckForUpdatesChanged, this,
            &CheckForUpdatesViewModel::setCanCheckForUpdates);
    setCanCheckForUpdates(updater.canCheckForUpdates());
}

void CheckForUpdatesViewModel::setCanCheckForUpdates(bool canCheck) {
    if (canCheck == m_canCheckForUpdates)
        return;
    m_canCheckForUpdates = canCheck;
    Q_EMIT canCheckForUpdatesChanged();
}

CheckForUpdatesView::CheckForUpdatesView(Updater& updater, QWidget* parent)
    : QPushButton(tr("Check for Updates"), parent), m_model(updater) {
    setObjectName(QStringLiteral("checkForUpdatesButton"));
    setAccessibleName(text());
    setEnabled(m_model.canCheckForUpdates());
    connect(&m_model, &CheckForUpdatesViewModel::canCheckForUpdatesChanged, this,
            [this] { setEnabled(m_model.canCheckForUpdates()); });
    connect(this, &QPushButton::clicked, &updater, &Updater::checkForUpdates);
}

} // namespace tavrel
