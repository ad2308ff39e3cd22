#include "platform/linux/atspi_bus_trust.h"
#include "platform/linux/pulse_microphone_authorization.h"

#include <QProcess>
#include <QTest>

using namespace tavrel;

namespace {

bool setDefaultSource(const QString& name) {
    return QProcess::execute(QStringLiteral("pactl"),
                             {QStringLiteral("set-default-source"), name}) == 0;
}

QString defaultSource() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("get-default-source")});
    pactl.waitForFinished();
    return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
}

} // namespace

class DesktopPermissions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trustFollowsTheAccessibilityBus() {
        AtspiBusTrust trust;
        QVERIFY(trust.isTrusted());
        QCOMPARE(QProcess::execute(
                     QStringLiteral("dbus-send"),
                     {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                      QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                      QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:IsEnabled"),
                      QStringLiteral("variant:boolean:false")}),
                 0);
        QVERIFY(!trust.isTrusted());
        trust.requestTrust();
        QVERIFY(trust.isTrusted());
    }

    void microphoneIsAuthorisedOnlyForARealSource() {
        PulseMicrophoneAuthorization microphone;
        QCOMPARE(microphone.status(), MicrophoneAuthorizationStatus::authorized);
        const QString microphoneSource = defaultSource();
        QVERIFY(setDefaultSource(QStringLiteral("tavrel_speaker.monitor")));
        QCOMPARE(microphone.status(), MicrophoneAuthorizationStatus::denied);
        QVERIFY(setDefaultSource(microphoneSource));
        QCOMPARE(microphone.status(), MicrophoneAuthorizationStatus::authorized);
    }

    void noSoundServerMeansDenied() {
        const QByteArray saved = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:/nonexistent/tavrel-no-server");
        QCOMPARE(PulseMicrophoneAuthorization().status(), MicrophoneAuthorizationStatus::denied);
        qputenv("PULSE_SERVER", saved);
    }
};

QTEST_GUILESS_MAIN(DesktopPermissions)
#include "desktop_permissions.moc"
