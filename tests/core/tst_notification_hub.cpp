#include "core/notification_hub.h"

#include <QTest>

using namespace tavrel;

class TestNotificationHub : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deliversByNameWithUserInfoUntilTokenGoes() {
        NotificationHub hub;
        QList<QVariantMap> received;
        auto token = hub.observe(QStringLiteral("shortcutCapture.stateDidChange"),
                                 [&](const Notification& n) { received << n.userInfo; });
        hub.post(QStringLiteral("other"));
        hub.post(QStringLiteral("shortcutCapture.stateDidChange"),
                 {{QStringLiteral("shortcutCapture.isCapturing"), true}});
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().value(QStringLiteral("shortcutCapture.isCapturing")), true);
        token.reset();
        hub.post(QStringLiteral("shortcutCapture.stateDidChange"));
        QCOMPARE(received.size(), 1);
    }

    void observerMayStopObservingWhileHandlingAPost() {
        NotificationHub hub;
        int calls = 0;
        ObserverToken second;
        ObserverToken first = hub.observe(QStringLiteral("n"), [&](const Notification&) {
            ++calls;
            second.reset();
        });
        second = hub.observe(QStringLiteral("n"), [&](const Notification&) { ++calls; });
        hub.post(QStringLiteral("n"));
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestNotificationHub)
#include "tst_notification_hub.moc"
