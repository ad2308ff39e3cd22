#include "credentials/keychain.h"
#include "platform/linux/secret_service_keychain.h"
#include "support/log_capture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

// The libsecret keychain against the desktop session's real Secret Service. Every value is
// checked with the standard secret-tool, never with Tavrel's own reader.
namespace {

const QString service = QStringLiteral("fr.tavrel.vivazid");

struct Run {
    int exitCode = -1;
    QByteArray output;
};

Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(20000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

QStringList attributes(const QString& account, const QString& serviceName = service) {
    return {QStringLiteral("service"), serviceName, QStringLiteral("account"), account};
}

std::optional<QByteArray> lookup(const QString& account, const QString& serviceName = service) {
    const Run result = run(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} +
                                                              attributes(account, serviceName));
    if (result.exitCode != 0)
        return std::nullopt;
    return result.output;
}

bool provision(const QString& account, const QByteArray& value,
               const QString& serviceName = service) {
    return run(QStringLiteral("secret-tool"),
               QStringList{QStringLiteral("store"), QStringLiteral("--label=provisioned")} +
                   attributes(account, serviceName),
               value)
               .exitCode == 0;
}

int itemCount(const QString& account) {
    const Run result =
        run(QStringLiteral("secret-tool"),
            QStringList{QStringLiteral("search"), QStringLiteral("--all")} + attributes(account));
    return int(result.output.count("\nlabel = ") + result.output.startsWith("label = "));
}

QByteArray dbusSend(const QStringList& arguments) {
    return run(QStringLiteral("dbus-send"),
               QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                           QStringLiteral("--dest=org.freedesktop.secrets")} +
                   arguments)
        .output;
}

bool lockDefaultCollection() {
    const QByteArray reply = dbusSend({QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.freedesktop.Secret.Service.ReadAlias"),
                                       QStringLiteral("string:default")});
    const auto match =
        QRegularExpression(QStringLiteral("object path \"([^\"]+)\"")).match(QString(reply));
    if (!match.hasMatch())
        return false;
    dbusSend({QStringLiteral("/org/freedesktop/secrets"),
              QStringLiteral("org.freedesktop.Secret.Service.Lock"),
              QStringLiteral("array:objpath:") + match.captured(1)});
    return true;
}

} // namespace

class TestSecretServiceKeychain : public QObject {
    Q_OBJECT

private:
    SecretServiceKeychain m_backend;
    Keychain m_keychain{m_backend};

private Q_SLOTS:
    void init() {
        for (const char* account : {"apiKey.11l", "apiKey.mistral", "auth.token"})
            run(QStringLiteral("secret-tool"),
                QStringList{QStringLiteral("clear")} + attributes(QString::fromLatin1(account)));
    }

    void setStoresTheValueForOtherTools() {
        const QString key = QStringLiteral("sk-ünïcode-0123456789");
        m_keychain.set(key, QStringLiteral("apiKey.11l"));
        QCOMPARE(lookup(QStringLiteral("apiKey.11l")), key.toUtf8());
        QVERIFY(m_keychain.contains(QStringLiteral("apiKey.11l")));
        QCOMPARE(m_keychain.get(QStringLiteral("apiKey.11l")), key);
    }

    void provisionedItemIsRead() {
        QVERIFY(provision(QStringLiteral("apiKey.mistral"), "provisioned-key"));
        QCOMPARE(m_keychain.get(QStringLiteral("apiKey.mistral")),
                 QStringLiteral("provisioned-key"));
    }

    void setReplacesInPlace() {
        QVERIFY(provision(QStringLiteral("apiKey.mistral"), "old"));
        m_keychain.set(QStringLiteral("new"), QStringLiteral("apiKey.mistral"));
        m_keychain.set(QStringLiteral("newer"), QStringLiteral("apiKey.mistral"));
        QCOMPARE(lookup(QStringLiteral("apiKey.mistral")), QByteArray("newer"));
        QCOMPARE(itemCount(QStringLiteral("apiKey.mistral")), 1);
    }

    void absentItemIsSilent() {
        LogCapture logs;
        QCOMPARE(m_keychain.get(QStringLiteral("auth.token")), std::nullopt);
        QVERIFY(!m_keychain.contains(QStringLiteral("auth.token")));
        m_keychain.remove(QStringLiteral("auth.token"));
        QVERIFY(logs.entries(QStringLiteral("APIKeyDefaultsStore")).isEmpty());
    }

    void deleteRemovesOneItem() {
        m_keychain.set(QStringLiteral("a"), QStringLiteral("apiKey.11l"));
        m_keychain.set(QStringLiteral("b"), QStringLiteral("apiKey.mistral"));
        m_keychain.remove(QStringLiteral("apiKey.11l"));
        QCOMPARE(lookup(QStringLiteral("apiKey.11l")), std::nullopt);
        QCOMPARE(lookup(QStringLiteral("apiKey.mistral")), QByteArray("b"));
    }

    void deleteAllRemovesTheServiceOnly() {
        for (const char* account : {"apiKey.11l", "apiKey.mistral", "auth.token"})
            m_keychain.set(QStringLiteral("v"), QString::fromLatin1(account));
        QVERIFY(provision(QStringLiteral("apiKey.11l"), "foreign", QStringLiteral("other.app")));

        m_keychain.deleteAll();

        for (const char* account : {"apiKey.11l", "apiKey.mistral", "auth.token"})
            QCOMPARE(lookup(QString::fromLatin1(account)), std::nullopt);
        QCOMPARE(lookup(QStringLiteral("apiKey.11l"), QStringLiteral("other.app")),
                 QByteArray("foreign"));
    }

    void invalidUtf8ReadsAsAbsentButExists() {
        QVERIFY(provision(QStringLiteral("auth.token"), QByteArray("\xff\xfe")));
        QCOMPARE(m_keychain.get(QStringLiteral("auth.token")), std::nullopt);
        QVERIFY(m_keychain.contains(QStringLiteral("auth.token")));
    }

    // Last: the keyring stays locked (there is nobody to type its password).
    void lockedKeyringNeverBlocksAndKeepsTheValue() {
        m_keychain.set(QStringLiteral("kept"), QStringLiteral("apiKey.11l"));
        QVERIFY(lockDefaultCollection());
        LogCapture logs;
        QElapsedTimer elapsed;
        elapsed.start();

        QCOMPARE(m_keychain.get(QStringLiteral("apiKey.11l")), std::nullopt);
        m_keychain.set(QStringLiteral("lost"), QStringLiteral("apiKey.11l"));
        m_keychain.set(QStringLiteral("lost"), QStringLiteral("apiKey.mistral"));

        QVERIFY2(elapsed.elapsed() < 10000, "a keychain call waited for an unlock prompt");
        QVERIFY(logs.contains(QStringLiteral("Keychain get failed for")));
        QVERIFY(logs.contains(QStringLiteral("Keychain set failed for")));
        QVERIFY(m_keychain.contains(QStringLiteral("apiKey.11l")));
        QCOMPARE(itemCount(QStringLiteral("apiKey.11l")), 1);
        QCOMPARE(itemCount(QStringLiteral("apiKey.mistral")), 0);
    }
};

QTEST_GUILESS_MAIN(TestSecretServiceKeychain)
#include "tst_secret_service_keychain.moc"
