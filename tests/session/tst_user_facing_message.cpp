#include "session/user_facing_message.h"

#include <QTest>
#include <stdexcept>

Q_DECLARE_METATYPE(std::exception_ptr)

using namespace tavrel;

namespace {

// An error that brings a text of its own, as the recorder's and the providers' errors do.
class OwnTextError : public Error {
public:
    OwnTextError(QString own, QString generic) : Error(std::move(generic)), m_own(std::move(own)) {}
    QString userFacingDescription() const override { return m_own; }

private:
    QString m_own;
};

} // namespace

class TestUserFacingMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void networkCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString unreachable = QStringLiteral("Can't reach the transcription service");
        const QString secure = QStringLiteral("Secure connection failed");
        const QString unavailable = QStringLiteral("Network unavailable");
        QTest::newRow("not connected") << -1009 << QStringLiteral("No internet connection");
        QTest::newRow("connection lost") << -1005 << QStringLiteral("Network connection lost");
        QTest::newRow("timed out")
            << -1001 << QStringLiteral("Request timed out, check your connection");
        QTest::newRow("cannot find host") << -1003 << unreachable;
        QTest::newRow("dns lookup failed") << -1006 << unreachable;
        QTest::newRow("cannot connect") << -1004 << unreachable;
        QTest::newRow("secure connection") << -1200 << secure;
        QTest::newRow("certificate untrusted") << -1202 << secure;
        QTest::newRow("certificate bad date") << -1201 << secure;
        QTest::newRow("certificate not yet valid") << -1204 << secure;
        QTest::newRow("certificate unknown root") << -1203 << secure;
        QTest::newRow("roaming off") << -1018 << unavailable;
        QTest::newRow("data not allowed") << -1020 << unavailable;
        QTest::newRow("bad server response")
            << -1011 << QStringLiteral("Network error: the server said nonsense");
        QTest::newRow("cancelled")
            << -999 << QStringLiteral("Network error: the server said nonsense");
    }

    void networkCodes() {
        QFETCH(int, code);
        QFETCH(QString, text);
        const NetworkError error(static_cast<NetworkErrorCode>(code),
                                 QStringLiteral("the server said nonsense"));
        QCOMPARE(networkErrorMessage(error), text);
        QCOMPARE(userFacingMessage(error), text);
        QCOMPARE(userFacingMessage(std::make_exception_ptr(error)), text);
    }

    void descriptionsFallThrough_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("own text wins")
            << std::make_exception_ptr(OwnTextError(QStringLiteral("ElevenLabs API key missing"),
                                                    QStringLiteral("generic")))
            << QStringLiteral("ElevenLabs API key missing");
        QTest::newRow("empty own text gives the generic one")
            << std::make_exception_ptr(OwnTextError({}, QStringLiteral("generic")))
            << QStringLiteral("generic");
        QTest::newRow("generic only")
            << std::make_exception_ptr(Error(QStringLiteral("device gone")))
            << QStringLiteral("device gone");
        QTest::newRow("no description at all") << std::make_exception_ptr(OwnTextError({}, {}))
                                               << QStringLiteral("Something went wrong");
        QTest::newRow("foreign exception")
            << std::make_exception_ptr(std::runtime_error("bad state"))
            << QStringLiteral("bad state");
        QTest::newRow("foreign exception without text")
            << std::make_exception_ptr(std::runtime_error(""))
            << QStringLiteral("Something went wrong");
        QTest::newRow("not an exception")
            << std::make_exception_ptr(42) << QStringLiteral("Something went wrong");
        QTest::newRow("no error") << std::exception_ptr() << QStringLiteral("Something went wrong");
    }

    void descriptionsFallThrough() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        QCOMPARE(userFacingMessage(error), text);
    }
};

QTEST_GUILESS_MAIN(TestUserFacingMessage)
#include "tst_user_facing_message.moc"
