#include "settings/update_check_alert.h"

#include "platform/updater.h"

#include <QPushButton>

namespace tavrel {

UpdateCheckAlert::UpdateCheckAlert(const UpdateCheckResult& result,
                                   std::function<void(const QUrl&)> openPage, QWidget* parent)
    : QMessageBox(parent) {
    setObjectName(QStringLiteral("updateCheckAlert"));
    setWindowTitle(tr("Check for Updates"));
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::newerVersion: {
        setIcon(QMessageBox::Information);
        setText(tr("Tavrel %1 is available.").arg(result.version));
        setInformativeText(result.notes);
        QPushButton* download = addButton(tr("Download"), QMessageBox::AcceptRole);
        download->setObjectName(QStringLiteral("downloadButton"));
        connect(download, &QPushButton::clicked, this,
                [openPage = std::move(openPage), page = result.downloadPage] { openPage(page); });
        addButton(tr("Later"), QMessageBox::RejectRole);
        break;
    }
    case UpdateCheckResult::Outcome::upToDate:
        setIcon(QMessageBox::Information);
        setText(tr("Tavrel is up to date."));
        addButton(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Outcome::failed:
        setIcon(QMessageBox::Warning);
        setText(tr("Unable to check for updates"));
        setInformativeText(result.error);
        addButton(QMessageBox::Ok);
        break;
    }
    setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace tavrel
