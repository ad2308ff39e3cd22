#include "platform/linux/curl_http_client.h"
#include "support/await.h"
#include "support/imitation_server.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

bool openssl(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Verification of the server's certificate is always on: only a server whose certificate chains
// to a trusted authority and names the host it was reached at gets an answer through.
class TestHttpClientTls : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // A certificate signed by the test authority for the given subject alternative name.
    bool makeServerCertificate(const QString& name, const QString& altName) {
        QFile extensions(path(name + QStringLiteral(".ext")));
        if (!extensions.open(QIODevice::WriteOnly))
            return false;
        extensions.write("subjectAltName=" + altName.toUtf8() + "\n");
        extensions.close();
        return openssl(m_folder.path(),
                       {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", name + ".key", "-out", name + ".csr", "-subj",
                        "/CN=" + name}) &&
               openssl(m_folder.path(), {"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem",
                                         "-CAkey", "ca.key", "-CAcreateserial", "-days", "2",
                                         "-out", name + ".pem", "-extfile", name + ".ext"});
    }

    QSslConfiguration serverConfiguration(const QString& name) const {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(read(path(name + ".pem"))));
        configuration.setPrivateKey(QSslKey(read(path(name + ".key")), QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        return configuration;
    }

    static NetworkErrorCode failureCode(CurlHttpClient& client, const QUrl& url) {
        HttpRequest request;
        request.url = url;
        try {
            // Loading the system's certificate store is slow under sanitizers on a busy machine.
            testing::await(client.send(request), std::chrono::seconds(90));
        } catch (const NetworkError& error) {
            return error.code();
        }
        return NetworkErrorCode::unknown;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        QVERIFY(
            openssl(m_folder.path(),
                    {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                     "/CN=Tavrel Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                     "-addext", "keyUsage=critical,keyCertSign,cRLSign"}));
        QVERIFY(makeServerCertificate(QStringLiteral("local"), QStringLiteral("IP:127.0.0.1")));
        QVERIFY(makeServerCertificate(QStringLiteral("other"),
                                      QStringLiteral("DNS:api.example.invalid")));
    }

    void trustedServerAnswers() {
        ImitationServer server(serverConfiguration(QStringLiteral("local")));
        server.enqueue({.status = 200, .body = "secure"});
        CurlHttpClient client(path(QStringLiteral("ca.pem")));
        HttpRequest request;
        request.url = server.url(QStringLiteral("/v1/models"));
        const HttpResponse response = testing::await(client.send(request));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.body, QByteArray("secure"));
    }

    void unknownAuthorityIsRefused() {
        ImitationServer server(serverConfiguration(QStringLiteral("local")));
        CurlHttpClient client;
        QCOMPARE(failureCode(client, server.url(QStringLiteral("/"))),
                 NetworkErrorCode::serverCertificateHasUnknownRoot);
        QVERIFY(server.requests().isEmpty());
    }

    void certificateForAnotherHostIsRefused() {
        ImitationServer server(serverConfiguration(QStringLiteral("other")));
        CurlHttpClient client(path(QStringLiteral("ca.pem")));
        QCOMPARE(failureCode(client, server.url(QStringLiteral("/"))),
                 NetworkErrorCode::serverCertificateUntrusted);
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHttpClientTls)
#include "tst_http_client_tls.moc"
