#include "app/single_instance.h"
#include "app/tavrel_app.h"
#include "core/environment.h"
#include "core/log.h"
#include "core/settings_store.h"
#include "core/step_span.h"
#include "core/test_mode.h"

#include <QApplication>
#include <QUrl>
#include <chrono>

namespace {

QList<QUrl> urlArguments(const QStringList& arguments) {
    QList<QUrl> urls;
    for (const QString& argument : arguments.mid(1)) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            urls << url;
    }
    return urls;
}

} // namespace

int main(int argc, char* argv[]) {
    const auto started = std::chrono::steady_clock::now();
    QApplication app(argc, argv);
    QApplication::setApplicationName(tavrel::appBundleName());
    QApplication::setApplicationVersion(tavrel::appVersionString());
    QApplication::setQuitOnLastWindowClosed(false);

    const QList<QUrl> urls = urlArguments(QApplication::arguments());
    tavrel::SingleInstance instance;
    if (!instance.listen())
        return instance.handOver(urls) ? 0 : 1;

    if (tavrel::isRunningUnderTests())
        tavrel::Logger("tavrelApp")
            .info(QStringLiteral("test mode: the keychain and the model store are kept in memory"));
    tavrel::TavrelApp tavrelApp(tavrel::SettingsStore::standard());
    // Building the application arms the shortcuts and shows the tray icon.
    tavrel::StepSpan::record(tavrel::Logger("tavrelApp"),
                             QStringLiteral("start-up: shortcuts armed, tray icon shown"), started);
    QObject::connect(&instance, &tavrel::SingleInstance::urlsReceived, &tavrelApp,
                     &tavrel::TavrelApp::openURLs);
    QObject::connect(&instance, &tavrel::SingleInstance::reopenRequested, &tavrelApp,
                     &tavrel::TavrelApp::reopen);
    tavrelApp.launch();
    if (!urls.isEmpty())
        tavrelApp.openURLs(urls);
    return QApplication::exec();
}
