#pragma once

#include <QMessageBox>
#include <functional>

namespace tavrel {

struct UpdateCheckResult;

// Tells the user what a check found. For a newer release, "Download" opens its web page
// through openPage; nothing is ever downloaded or installed here.
class UpdateCheckAlert : public QMessageBox {
    Q_OBJECT

public:
    UpdateCheckAlert(const UpdateCheckResult& result, std::function<void(const QUrl&)> openPage,
                     QWidget* parent = nullptr);
};

} // namespace tavrel
