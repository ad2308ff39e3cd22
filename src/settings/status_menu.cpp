#include "settings/status_menu.h"

#include "platform/updater.h"
#include "settings/check_for_updates_view.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QCoreApplication>

namespace tavrel {

namespace {

QIcon symbolIcon(const QString& name, const QPalette& palette) {
    return QIcon(Symbols::pixmap(name, SemanticColors(palette).primary, 16, 2.0));
}

} // namespace

StatusMenu::StatusMenu(Updater* updater, std::function<void()> openSettings, const QString& footer,
                       QWidget* parent)
    : QMenu(parent) {
    setObjectName(QStringLiteral("statusMenu"));
    QAction* settings =
        addAction(symbolIcon(QStringLiteral("gearshape"), palette()), tr("Settings"));
    settings->setObjectName(QStringLiteral("settingsAction"));
    settings->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    connect(settings, &QAction::triggered, this, std::move(openSettings));
    addSeparator();
    if (updater) {
        m_updates = new CheckForUpdatesViewModel(*updater, this);
        QAction* check = addAction(tr("Check for Updates"));
        check->setObjectName(QStringLiteral("checkForUpdatesAction"));
        check->setEnabled(m_updates->canCheckForUpdates());
        connect(m_updates, &CheckForUpdatesViewModel::canCheckForUpdatesChanged, check,
                [this, check] { check->setEnabled(m_updates->canCheckForUpdates()); });
        connect(check, &QAction::triggered, updater, &Updater::checkForUpdates);
    }
    QAction* quit = addAction(symbolIcon(QStringLiteral("xmark.circle"), palette()), tr("Quit"));
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
    QAction* version = addAction(footer);
    version->setObjectName(QStringLiteral("versionFooter"));
    version->setEnabled(false);
}

} // namespace tavrel
