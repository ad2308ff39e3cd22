#include "core/log.h"
#include "support/log_capture.h"

#include <QTest>

using namespace tavrel;

class TestLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesCarryTheComponentCategory() {
        testing::LogCapture capture;
        Logger("LocalStore").fault(QStringLiteral("Couldn't open"));
        const auto lines = capture.entries(QStringLiteral("LocalStore"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().type, QtCriticalMsg);
        QCOMPARE(lines.first().message, QStringLiteral("Couldn't open"));
    }

    void privateTextIsRedactedUnlessDebugLogging() {
        setDebugLoggingEnabled(false);
        QCOMPARE(privateText(QStringLiteral("Dear Anna")), QStringLiteral("<private>"));
        setDebugLoggingEnabled(true);
        QCOMPARE(privateText(QStringLiteral("Dear Anna")), QStringLiteral("Dear Anna"));
        setDebugLoggingEnabled(false);
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
