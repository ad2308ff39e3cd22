#include "platform/linux/atspi_bus_trust.h"

#include "core/log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace tavrel {

namespace {

const Logger log("AccessibilityTrust");

// A missing or hung bus must not stall the main thread for long.
constexpr int busTimeoutMs = 500;

QDBusMessage statusCall(const QString& method) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), method);
}

} // namespace

bool AtspiBusTrust::isTrusted() const {
    QDBusMessage call = statusCall(QStringLiteral("Get"));
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, busTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

void AtspiBusTrust::requestTrust() {
    QDBusMessage call = statusCall(QStringLiteral("Set"));
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
         << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, busTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        log.error(QStringLiteral("Could not enable accessibility: %1").arg(reply.errorMessage()));
}

AccessibilityTrust& AccessibilityTrust::system() {
    static AtspiBusTrust trust;
    return trust;
}

} // namespace tavrel
