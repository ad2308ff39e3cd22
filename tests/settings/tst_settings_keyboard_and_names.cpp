#include "settings/content_view.h"
#include "settings/tab_view_factory.h"
#include "settings_fixture.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <memory>

Q_DECLARE_METATYPE(tavrel::Tabs)

using namespace tavrel;
using namespace tavrel::testing;

namespace {

bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget);
}

QString describe(const QWidget* widget) {
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             widget->accessibleName());
}

// Every visible control below root: reachable with Tab and named for a screen reader.
QStringList unreachableOrUnnamed(QWidget* root) {
    QStringList faults;
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisible() || !isControl(widget) || !widget->isEnabled())
            continue;
        // A combo box's own line edit is reached through the combo box.
        if (qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;
        if (!(widget->focusPolicy() & Qt::TabFocus))
            faults << QStringLiteral("not reachable by Tab: ") + describe(widget);
        if (widget->accessibleName().trimmed().isEmpty())
            faults << QStringLiteral("no accessible name: ") + describe(widget);
    }
    return faults;
}

} // namespace

// Keyboard alone reaches every control of the settings window, and a screen reader can name it.
class TestSettingsKeyboardAndNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabs_data() {
        QTest::addColumn<Tabs>("tab");
        for (Tabs tab : allTabs)
            QTest::newRow(qPrintable(title(tab))) << tab;
    }

    void tabs() {
        QFETCH(Tabs, tab);
        SettingsFixture f(true, true);
        f.defaults->setValue("auth.account.email", QStringLiteral("dev@tavrel.test"));
        QWidget window;
        std::unique_ptr<QWidget> view(makeTabView(tab, f.environment, &window));
        window.resize(760, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = unreachableOrUnnamed(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void onboarding() {
        SettingsFixture f(false, false);
        ContentView view(f.environment, Tabs::home);
        view.resize(760, 560);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QStringList faults = unreachableOrUnnamed(&view);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSettingsKeyboardAndNames)
#include "tst_settings_keyboard_and_names.moc"
