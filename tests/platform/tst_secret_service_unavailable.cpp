#include "platform/linux/secret_service_keychain.h"

#include <QTest>

using namespace tavrel;

// Without a Secret Service every call fails with a status, quickly, and nothing crashes.
class TestSecretServiceUnavailable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavrel-test-bus");
        qunsetenv("DISPLAY");
    }

    void everyCallFails() {
        SecretServiceKeychain keychain;
        const QString service = QStringLiteral("fr.tavrel.vivazid");
        const QString account = QStringLiteral("apiKey.11l");
        const KeychainLookup lookup = keychain.copy(service, account);
        QCOMPARE(lookup.status, KeychainStatus::notAvailable);
        QVERIFY(!lookup.data);
        QCOMPARE(keychain.store(service, account, "v"), KeychainStatus::notAvailable);
        QCOMPARE(keychain.exists(service, account), KeychainStatus::notAvailable);
        QCOMPARE(keychain.remove(service, account), KeychainStatus::notAvailable);
        QCOMPARE(keychain.removeAll(service), KeychainStatus::notAvailable);
    }
};

QTEST_GUILESS_MAIN(TestSecretServiceUnavailable)
#include "tst_secret_service_unavailable.moc"
