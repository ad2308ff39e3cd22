#include "widgets/field_note.h"
#include "widgets/inline_editable_text.h"
#include "widgets/inline_input_field.h"
#include "widgets/row_delete_button.h"
#include "widgets/row_delete_menu_button.h"
#include "widgets/section_box.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace tavrel;

namespace {

// An editable text beside another focusable widget, in an active window.
struct EditorWindow {
    EditorWindow() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(text);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
    }

    QWidget window;
    InlineEditableText* text =
        new InlineEditableText(QStringLiteral("Tavrel"), QFont(), QStringLiteral("Rename"));
    QLineEdit* other = new QLineEdit;
};

} // namespace

class TestWidgetControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inlineEditableTextCommits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("commits");
        QTest::newRow("return, then focus loss")
            << " Vivazid \n"
            << "return" << QStringList{QStringLiteral("Vivazid")};
        QTest::newRow("focus loss") << "Vivazid"
                                    << "focus" << QStringList{"Vivazid"};
        QTest::newRow("escape discards") << "Vivazid"
                                         << "escape" << QStringList{};
        QTest::newRow("blank") << "  \t "
                               << "return" << QStringList{};
        QTest::newRow("unchanged but for spaces") << "  Tavrel  "
                                                  << "return" << QStringList{};
        QTest::newRow("unchanged, focus loss") << "Tavrel"
                                               << "focus" << QStringList{};
    }

    void inlineEditableTextCommits() {
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(QStringList, commits);
        EditorWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy spy(w.text, &InlineEditableText::committed);

        QTest::mouseClick(w.text, Qt::LeftButton);
        QVERIFY(w.text->isEditing());
        QCOMPARE(w.text->editor()->text(), QStringLiteral("Tavrel"));
        QTRY_VERIFY(w.text->editor()->hasFocus());
        w.text->editor()->setText(typed);
        if (ending == QLatin1String("return"))
            QTest::keyClick(w.text->editor(), Qt::Key_Return);
        else if (ending == QLatin1String("escape"))
            QTest::keyClick(w.text->editor(), Qt::Key_Escape);
        QVERIFY(ending == QLatin1String("focus") || !w.text->isEditing());
        // Whatever ended the edit, the focus leaves the editor afterwards.
        w.other->setFocus();
        QTRY_VERIFY(w.other->hasFocus());
        QVERIFY(!w.text->isEditing());

        QStringList committed;
        for (const auto& arguments : spy)
            committed << arguments.first().toString();
        QCOMPARE(committed, commits);
        // The control never changes its own text: the caller passes the stored value back.
        QCOMPARE(w.text->text(), QStringLiteral("Tavrel"));
    }

    // A draft over the limit is never committed nor lost: Return and leaving keep the editor open
    // with it, the note shows while the editor has the focus; back within the limit, it commits.
    void aDraftOverTheLimitStaysOpenWithItsNote() {
        EditorWindow w;
        w.text->setLimit([](const QString& draft) { return draft.trimmed().size() > 5; },
                         QStringLiteral("Up to 5."));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy spy(w.text, &InlineEditableText::committed);
        QTest::mouseClick(w.text, Qt::LeftButton);
        QTRY_VERIFY(w.text->editor()->hasFocus());
        QTest::keyClicks(w.text->editor(), QStringLiteral("abcdef"));
        QVERIFY(w.text->limitNote());
        QCOMPARE(w.text->limitNote()->text(), QStringLiteral("Up to 5."));
        QTest::keyClick(w.text->editor(), Qt::Key_Return);
        QVERIFY(w.text->isEditing());
        w.other->setFocus();
        QTRY_VERIFY(w.other->hasFocus());
        QVERIFY(w.text->isEditing());
        QVERIFY(!w.text->limitNote());
        QCOMPARE(w.text->editor()->text(), QStringLiteral("abcdef"));
        QCOMPARE(spy.count(), 0);

        w.text->editor()->setFocus();
        QTest::keyClick(w.text->editor(), Qt::Key_Backspace);
        QVERIFY(!w.text->limitNote());
        QTest::keyClick(w.text->editor(), Qt::Key_Return);
        QVERIFY(!w.text->isEditing());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), QStringLiteral("abcde"));
    }

    void aScreenReaderOpensTheEditorWithPress() {
        EditorWindow w;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w.text);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Tavrel"));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(w.text->isEditing());
    }

    void inlineEditableTextStartsFromTheCommittedText() {
        EditorWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.text->setFocus();
        QTest::keyClick(w.text, Qt::Key_Return);
        QVERIFY(w.text->isEditing());
        w.text->editor()->setText(QStringLiteral("draft"));
        QTest::keyClick(w.text->editor(), Qt::Key_Escape);
        QVERIFY(w.text->hasFocus());
        w.text->setText(QStringLiteral("Stored"));
        QTest::keyClick(w.text, Qt::Key_Space);
        QCOMPARE(w.text->editor()->text(), QStringLiteral("Stored"));
    }

    void inputFieldWidthRule_data() {
        QTest::addColumn<std::optional<int>>("width");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QSizePolicy::Policy>("policy");
        QTest::newRow("width wins over expanding")
            << std::optional(120) << true << QSizePolicy::Fixed;
        QTest::newRow("expanding") << std::optional<int>() << true << QSizePolicy::Expanding;
        QTest::newRow("natural") << std::optional<int>() << false << QSizePolicy::Fixed;
    }

    void inputFieldWidthRule() {
        QFETCH(std::optional<int>, width);
        QFETCH(bool, expand);
        QFETCH(QSizePolicy::Policy, policy);
        InlineInputField field(QStringLiteral("API key"), {.width = width, .expandToFill = expand});
        field.resize(500, 40);
        field.show();
        QCOMPARE(field.lineEdit()->sizePolicy().horizontalPolicy(), policy);
        if (width)
            QCOMPARE(field.lineEdit()->width(), *width);
        QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("API key"));
        QCOMPARE(field.lineEdit()->accessibleName(), QStringLiteral("API key"));
        QVERIFY(!field.findChild<QWidget*>(QStringLiteral("symbol")));
    }

    void inputFieldSubmitsOnReturn() {
        InlineInputField field(QStringLiteral("Word"), {.systemImage = QStringLiteral("book")});
        QSignalSpy submitted(&field, &InlineInputField::submitted);
        QSignalSpy edited(&field, &InlineInputField::textEdited);
        QTest::keyClicks(field.lineEdit(), QStringLiteral("ab"));
        QCOMPARE(edited.size(), 2);
        QCOMPARE(field.text(), QStringLiteral("ab"));
        QCOMPARE(submitted.size(), 0);
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QVERIFY(field.findChild<QWidget*>(QStringLiteral("symbol")));
    }

    void hiddenDeleteButtonKeepsItsPlaceAndDoesNothing() {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* button = new RowDeleteButton(QStringLiteral("Delete"), false);
        layout->addWidget(button);
        row.show();
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        const QRect place = button->geometry();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);
        QVERIFY(!button->isEnabled());
        button->setShown(true);
        QCOMPARE(button->geometry(), place);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(button->accessibleName(), QStringLiteral("Delete"));
    }

    void deleteMenuButtonIsATitledEntryWithItsSymbol() {
        RowDeleteMenuButton action(QStringLiteral("Delete snippet"));
        QCOMPARE(action.text(), QStringLiteral("Delete snippet"));
        QVERIFY(!action.icon().isNull());
    }

    void titledCardWithoutCaption() {
        SectionBoxWithTitle box(QStringLiteral("Shortcuts"));
        QCOMPARE(box.title(), QStringLiteral("Shortcuts"));
        QCOMPARE(box.caption(), std::nullopt);
        box.setCaption(QStringLiteral("Below the content"));
        QCOMPARE(box.caption(), std::optional(QStringLiteral("Below the content")));
    }
};

QTEST_MAIN(TestWidgetControls)
#include "tst_widget_controls.moc"
