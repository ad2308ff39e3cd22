#include "settings/onboarding/onboarding_step.h"
#include "settings/tabs.h"
#include "widgets/symbols.h"

#include <QTest>

using namespace tavrel;

class TestWindowSymbols : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySymbolTheWindowsUseIsInTheTable_data() {
        QTest::addColumn<QString>("name");
        QStringList names{QStringLiteral("microphone.slash"),
                          QStringLiteral("checkmark.circle.fill"), QStringLiteral("xmark.circle")};
        for (Tabs tab : allTabs)
            names << symbolName(tab, true) << symbolName(tab, false);
        for (OnboardingStep step : onboardingSteps)
            names << symbolName(step);
        names.removeDuplicates();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everySymbolTheWindowsUseIsInTheTable() {
        QFETCH(QString, name);
        QVERIFY(Symbols::contains(name));
        const QImage image = Symbols::pixmap(name, Qt::red, 24).toImage();
        QCOMPARE(image.size(), QSize(24, 24));
        int painted = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                painted += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(painted > 20, qPrintable(name));
        QVERIFY(Symbols::pixmap(QStringLiteral("no.such.symbol"), Qt::red, 24).isNull());
    }
};

QTEST_MAIN(TestWindowSymbols)
#include "tst_window_symbols.moc"
