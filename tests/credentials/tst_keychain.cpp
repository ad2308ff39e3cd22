#include "core/log.h"
#include "credentials/keychain.h"
#include "platform/in_memory_keychain.h"
#include "support/log_capture.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

Q_DECLARE_METATYPE(KeychainStatus)

namespace {

// A keychain whose every call answers with one status.
class FailingKeychain final : public KeychainServices {
public:
    explicit FailingKeychain(KeychainStatus status) : m_status(status) {}
    KeychainLookup copy(const QString&, const QString&) override { return {m_status}; }
    KeychainStatus store(const QString&, const QString&, const QByteArray&) override {
        return m_status;
    }
    KeychainStatus remove(const QString&, const QString&) override { return m_status; }
    KeychainStatus exists(const QString&, const QString&) override { return m_status; }
    KeychainStatus removeAll(const QString&) override { return m_status; }

private:
    KeychainStatus m_status;
};

} // namespace

class TestKeychain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Keychain().deleteAll(); }

    void absentItemIsSilent() {
        LogCapture logs;
        const Keychain keychain;
        QCOMPARE(keychain.get(QStringLiteral("apiKey.11l")), std::nullopt);
        QVERIFY(!keychain.contains(QStringLiteral("apiKey.11l")));
        keychain.remove(QStringLiteral("apiKey.11l"));
        QVERIFY(logs.entries().isEmpty());
    }

    void setReplacesTheValue() {
        const Keychain keychain;
        keychain.set(QStringLiteral("first"), QStringLiteral("apiKey.mistral"));
        keychain.set(QStringLiteral("second"), QStringLiteral("apiKey.mistral"));
        QCOMPARE(keychain.get(QStringLiteral("apiKey.mistral")), QStringLiteral("second"));
        QVERIFY(keychain.contains(QStringLiteral("apiKey.mistral")));
    }

    void valueIsStoredExactlyAsGiven() {
        const Keychain keychain;
        const QString value = QStringLiteral("  clé \n");
        keychain.set(value, QStringLiteral("auth.token"));
        QCOMPARE(keychain.get(QStringLiteral("auth.token")), value);
        QCOMPARE(InMemoryKeychain::shared().copy({}, QStringLiteral("auth.token")).data,
                 value.toUtf8());
    }

    void deleteAllRemovesEveryAccount() {
        const Keychain keychain;
        const QStringList accounts{QStringLiteral("apiKey.11l"), QStringLiteral("apiKey.mistral"),
                                   QStringLiteral("auth.token")};
        for (const QString& account : accounts)
            keychain.set(QStringLiteral("v"), account);
        keychain.deleteAll();
        for (const QString& account : accounts)
            QCOMPARE(keychain.get(account), std::nullopt);
    }

    void everyKeychainUnderTestSharesOneTable() {
        Keychain().set(QStringLiteral("shared"), QStringLiteral("apiKey.11l"));
        QCOMPARE(Keychain().get(QStringLiteral("apiKey.11l")), QStringLiteral("shared"));
        const Keychain otherService(InMemoryKeychain::shared(), QStringLiteral("other"));
        QCOMPARE(otherService.get(QStringLiteral("apiKey.11l")), QStringLiteral("shared"));
    }

    void invalidUtf8ReadsAsAbsentButExists() {
        LogCapture logs;
        InMemoryKeychain::shared().store({}, QStringLiteral("apiKey.11l"), QByteArray("\xff\xfe"));
        const Keychain keychain;
        QCOMPARE(keychain.get(QStringLiteral("apiKey.11l")), std::nullopt);
        QVERIFY(keychain.contains(QStringLiteral("apiKey.11l")));
        QVERIFY(logs.entries().isEmpty());
    }

    void failuresAreLoggedNeverThrown_data() {
        QTest::addColumn<KeychainStatus>("status");
        QTest::newRow("not available") << KeychainStatus::notAvailable;
        QTest::newRow("locked") << KeychainStatus::interactionNotAllowed;
    }

    void failuresAreLoggedNeverThrown() {
        QFETCH(KeychainStatus, status);
        setDebugLoggingEnabled(true);
        LogCapture logs;
        FailingKeychain backend(status);
        const Keychain keychain(backend);
        const QString code = QString::number(int(status));

        QCOMPARE(keychain.get(QStringLiteral("apiKey.11l")), std::nullopt);
        keychain.set(QStringLiteral("v"), QStringLiteral("apiKey.11l"));
        keychain.remove(QStringLiteral("apiKey.11l"));
        QVERIFY(!keychain.contains(QStringLiteral("apiKey.11l")));
        keychain.deleteAll();
        setDebugLoggingEnabled(false);

        QStringList lines;
        for (const auto& entry : logs.entries(QStringLiteral("APIKeyDefaultsStore"))) {
            QCOMPARE(entry.type, QtWarningMsg);
            lines << entry.message;
        }
        QCOMPARE(lines, QStringList({
                            QStringLiteral("Keychain get failed for apiKey.11l: ") + code,
                            QStringLiteral("Keychain set failed for apiKey.11l: ") + code,
                            QStringLiteral("Keychain delete failed for apiKey.11l: ") + code,
                            QStringLiteral("Keychain contains failed for apiKey.11l: ") + code,
                            QStringLiteral("Keychain deleteAll failed: ") + code,
                        }));
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"
