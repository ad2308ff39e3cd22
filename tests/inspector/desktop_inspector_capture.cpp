// Runs the inspector model on the real desktop: follows the focused field of another
// application until it has a snapshot (at most 20 s), saves it, and prints one JSON line with
// the saved file's path, the status message and how long the capture took. With "--reveal" it
// only asks the file browser to show the snapshots folder and prints that folder. Logs go to
// standard error.

#include "inspector/paste_context_inspector_model.h"
#include "platform/linux/freedesktop_file_browser.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cstdio>

using namespace tavrel;

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    FreedesktopFileBrowser fileBrowser;
    PasteContextInspectorModel model(AccessibilityPermissionService(AccessibilityTrust::system()),
                                     AccessibilityDesktop::system(), RunningApplications::system(),
                                     Pasteboard::general(), fileBrowser);
    QElapsedTimer waited;
    waited.start();
    if (application.arguments().contains(QStringLiteral("--reveal"))) {
        model.revealSnapshotsFolder();
        // The request is asynchronous: keep the loop turning until it is surely answered.
        while (waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        const QJsonObject line{
            {QStringLiteral("folder"), PasteContextInspectorModel::snapshotsDirectory()}};
        std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).append('\n').constData(),
                   stdout);
        return 0;
    }
    qint64 captureMs = -1;
    QObject::connect(&model, &PasteContextInspectorModel::snapshotChanged,
                     [&] { captureMs = waited.elapsed(); });
    model.startLiveUpdates();
    while (!model.snapshot() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(50);
    }
    QJsonObject line{{QStringLiteral("trusted"), model.isAccessibilityTrusted()},
                     {QStringLiteral("captured"), bool(model.snapshot())}};
    if (model.snapshot()) {
        model.saveSnapshot();
        line.insert(QStringLiteral("status"), model.statusMessage().value_or(QString()));
        line.insert(QStringLiteral("folder"), PasteContextInspectorModel::snapshotsDirectory());
        line.insert(QStringLiteral("fileName"),
                    PasteContextInspectorModel::snapshotFileName(*model.exportedSnapshot()));
        line.insert(QStringLiteral("capturedAfterMs"), captureMs);
    }
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    std::fflush(stdout);
    return model.snapshot() ? 0 : 1;
}
