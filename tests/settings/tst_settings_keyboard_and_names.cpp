#include "settings/content_view.h"
#include "settings/tab_view_factory.h"
#include "settings_fixture.h"
#include "shortcuts/key_code.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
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

// Every text the widgets below root show or say: labels, buttons, menu entries, placeholders,
// tooltips and accessible names and descriptions.
QStringList textsBelow(const QWidget* root) {
    QStringList texts;
    const auto widgets = root->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            texts << field->placeholderText();
        if (const auto* field = qobject_cast<const QPlainTextEdit*>(widget))
            texts << field->placeholderText();
        if (const auto* menu = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < menu->count(); ++i)
                texts << menu->itemText(i);
        }
    }
    texts.removeAll(QString());
    return texts;
}

// A chord as the shortcut key caps show it: "Ctrl", "Alt", "Shift", "Super" in that order,
// then a key's name, joined by "+".
bool isKeyCapChord(const QString& chord) {
    static const QStringList modifiers{QStringLiteral("Ctrl"), QStringLiteral("Alt"),
                                       QStringLiteral("Shift"), QStringLiteral("Super")};
    QStringList keyNames;
    for (quint16 code = 0; code < 128; ++code)
        keyNames << KeyCode::keyName(code);
    const QStringList parts = chord.split(QLatin1Char('+'));
    qsizetype previous = -1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype modifier = modifiers.indexOf(parts[i]);
        if (modifier > previous) {
            previous = modifier;
            continue;
        }
        if (i + 1 < parts.size() || !keyNames.contains(parts[i]))
            return false;
    }
    return true;
}

// The chords in texts written otherwise than on the key caps, and the other desktop's key
// symbols.
QStringList chordsNotInKeyCapForm(const QStringList& texts) {
    static const QRegularExpression chord(QStringLiteral(
        R"(\b(?:Ctrl|Control|Cmd|Command|Option|Alt|Shift|Super|Meta)(?:[-+]\w+)+)"));
    static const QRegularExpression symbols(QStringLiteral("[\u2318\u2325\u2303\u21E7\u21A9]"));
    QStringList faults;
    for (const QString& text : texts) {
        for (const QRegularExpressionMatch& match : chord.globalMatch(text)) {
            if (!isKeyCapChord(match.captured()))
                faults << match.captured() + QStringLiteral(" in: ") + text;
        }
        if (text.contains(symbols))
            faults << QStringLiteral("a key symbol in: ") + text;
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

    void keysAreNamedAsOnTheKeyCaps_data() {
        QTest::addColumn<Tabs>("tab");
        QTest::addColumn<QString>("insertionMethod");
        for (Tabs tab : allTabs)
            QTest::newRow(qPrintable(title(tab))) << tab << QString();
        // Only the chosen method's description is shown.
        for (const char* method :
             {"pasteRestoringClipboard", "typeKeystrokes", "accessibilityInsert"})
            QTest::addRow("Text Insertion, %s", method)
                << Tabs::textInsertion << QString::fromLatin1(method);
    }

    void keysAreNamedAsOnTheKeyCaps() {
        QFETCH(Tabs, tab);
        QFETCH(QString, insertionMethod);
        SettingsFixture f(true, true);
        f.defaults->setValue("auth.account.email", QStringLiteral("dev@tavrel.test"));
        f.defaults->setData(QStringLiteral("experimental.smartPasteHints"),
                            QByteArray(R"([{"kind":"monacoScreenReaderMode","place":"Code"}])"));
        if (!insertionMethod.isEmpty())
            f.defaults->setValue("advanced.textInsertionMethod", insertionMethod);
        QWidget window;
        std::unique_ptr<QWidget> view(makeTabView(tab, f.environment, &window));
        const QStringList texts = textsBelow(&window);
        QVERIFY(!texts.isEmpty());
        const QStringList faults = chordsNotInKeyCapForm(texts);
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
