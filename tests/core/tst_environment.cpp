#include "core/environment.h"
#include "core/settings_store.h"
#include "core/test_mode.h"

#include <QTest>

using namespace tavrel;

class TestEnvironment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void currentEnvironmentIsStagingOnlyForExactWord_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<APIEnvironment>("expected");
        QTest::newRow("absent") << QVariant() << APIEnvironment::production;
        QTest::newRow("staging") << QVariant(QStringLiteral("staging")) << APIEnvironment::staging;
        QTest::newRow("capital S")
            << QVariant(QStringLiteral("Staging")) << APIEnvironment::production;
        QTest::newRow("leading space")
            << QVariant(QStringLiteral(" staging")) << APIEnvironment::production;
        QTest::newRow("production")
            << QVariant(QStringLiteral("production")) << APIEnvironment::production;
        QTest::newRow("empty") << QVariant(QString()) << APIEnvironment::production;
        QTest::newRow("data") << QVariant(QByteArray("staging")) << APIEnvironment::production;
    }
    void currentEnvironmentIsStagingOnlyForExactWord() {
        QFETCH(QVariant, stored);
        QFETCH(APIEnvironment, expected);
        auto defaults = SettingsStore::inMemory();
        if (stored.isValid())
            defaults->setValue(QStringLiteral("api.environment"), stored);
        QCOMPARE(currentAPIEnvironment(*defaults), expected);
    }

    void baseAddressesAreHttpsWithoutPath() {
        for (auto environment : allAPIEnvironments) {
            const QUrl url = baseURL(environment);
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QVERIFY(url.path().isEmpty() || url.path() == QLatin1String("/"));
        }
        QCOMPARE(rawValue(APIEnvironment::staging), QStringLiteral("staging"));
    }

    void developerAccountsAreEmptyByDefault() {
        QVERIFY(!developerAccountEmails().contains(QStringLiteral("dev@tavrel.fr")));
    }

    void testModeIsReadOnce() {
        QVERIFY(isRunningUnderTests());
        qunsetenv("XCTestConfigurationFilePath");
        QVERIFY(isRunningUnderTests());
    }

    void bundleNameAndVersionFallBack() {
        QCOMPARE(appBundleName({}), QStringLiteral("app"));
        QCOMPARE(appVersionString({}), QStringLiteral("?"));
        const QVariantMap notText{{QStringLiteral("CFBundleName"), 3},
                                  {QStringLiteral("CFBundleShortVersionString"), 1.5}};
        QCOMPARE(appBundleName(notText), QStringLiteral("app"));
        QCOMPARE(appVersionString(notText), QStringLiteral("?"));
        QCOMPARE(appBundleName(), QStringLiteral("Tavrel"));
        QVERIFY(!appVersionString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
