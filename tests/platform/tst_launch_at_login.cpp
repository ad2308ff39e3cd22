#include "platform/launch_at_login_service.h"
#include "platform/linux/xdg_autostart_login_items.h"
#include "support/platform/in_memory_login_items.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;

class TestLaunchAtLogin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyTheMatchingCodeIsTolerated_data() {
        QTest::addColumn<bool>("registering");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("reachesCaller");
        QTest::newRow("register, already registered") << true << 12 << false;
        QTest::newRow("unregister, not found") << false << 6 << false;
        QTest::newRow("register, not found") << true << 6 << true;
        QTest::newRow("unregister, already registered") << false << 12 << true;
        QTest::newRow("register, write failed") << true << 1000 << true;
    }
    void onlyTheMatchingCodeIsTolerated() {
        QFETCH(bool, registering);
        QFETCH(int, code);
        QFETCH(bool, reachesCaller);
        InMemoryLoginItems items;
        (registering ? items.registerFailure : items.unregisterFailure) =
            LoginItemError(code, QStringLiteral("refused"));
        LaunchAtLoginService service(items);
        bool thrown = false;
        try {
            registering ? service.registerItem() : service.unregisterItem();
        } catch (const LoginItemError& error) {
            thrown = true;
            QCOMPARE(error.code(), code);
        }
        QCOMPARE(thrown, reachesCaller);
    }

    void errorsOfOtherKindsReachTheCaller() {
        struct FailingItems : LoginItems {
            LoginItemStatus status() const override { return LoginItemStatus::notFound; }
            void registerItem() override { throw Error(QStringLiteral("disk full")); }
            void unregisterItem() override {}
            bool openSettings() override { return false; }
        } items;
        QVERIFY_THROWS_EXCEPTION(Error, LaunchAtLoginService(items).registerItem());
    }

    void execValueFollowsDesktopEntryQuoting_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/tavrel"
                               << "/usr/bin/tavrel";
        QTest::newRow("space") << "/opt/my apps/tavrel"
                               << "\"/opt/my apps/tavrel\"";
        QTest::newRow("dollar and quote") << "/opt/$x\"y/tavrel"
                                          << "\"/opt/\\\\$x\\\\\"y/tavrel\"";
        QTest::newRow("percent") << "/opt/100%/tavrel"
                                 << "/opt/100%%/tavrel";
        QTest::newRow("newline cannot be written") << "/opt/a\nb/tavrel"
                                                   << "";
    }
    void execValueFollowsDesktopEntryQuoting() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostartLoginItems::execValue(program), exec);
    }

    void autostartEntryRegistersAndUnregisters() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("autostart/tavrel.desktop"));
        XdgAutostartLoginItems items(path, QStringLiteral("/opt/my apps/tavrel"));
        LaunchAtLoginService service(items);
        QCOMPARE(service.status(), LoginItemStatus::notRegistered);
        service.registerItem();
        service.registerItem();
        QCOMPARE(service.status(), LoginItemStatus::enabled);
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray contents = entry.readAll();
        QVERIFY(contents.startsWith("[Desktop Entry]\n"));
        QVERIFY(contents.contains("\nExec=\"/opt/my apps/tavrel\"\n"));
        service.unregisterItem();
        QVERIFY(!QFile::exists(path));
        service.unregisterItem();
        QVERIFY_THROWS_EXCEPTION(LoginItemError, items.unregisterItem());
    }

    void disabledEntryCountsAsNotRegistered() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tavrel.desktop"));
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=tavrel\nHidden=true\n");
        entry.close();
        QCOMPARE(XdgAutostartLoginItems(path, QStringLiteral("tavrel")).status(),
                 LoginItemStatus::notRegistered);
    }
};

QTEST_GUILESS_MAIN(TestLaunchAtLogin)
#include "tst_launch_at_login.moc"
