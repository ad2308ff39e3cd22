#include "widgets/lazy_row_list.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

using namespace tavrel;

namespace {

// A row of the fixture: its text in a field, then a button; named after its text.
class TextRow : public QWidget {
public:
    explicit TextRow(QWidget* parent) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(button);
    }

    void bind(const QModelIndex& index) {
        const QString text = index.data().toString();
        setAccessibleName(text);
        button->setText(text);
    }

    QString text() const { return accessibleName(); }

    QLineEdit* field = new QLineEdit(this);
    QPushButton* button = new QPushButton(this);
};

// A list over numbered texts in an active window, with a field before it and one after it.
struct ListWindow {
    explicit ListWindow(int count) {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts << QStringLiteral("row %1").arg(i);
        model.setStringList(texts);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(list);
        layout->addWidget(after);
        window.resize(320, 360);
        window.show();
        window.activateWindow();
    }

    QList<TextRow*> rows() { return list->rowWidgetsAs<TextRow>(); }

    QStringList texts() {
        QStringList texts;
        for (TextRow* row : rows())
            texts << row->text();
        return texts;
    }

    // The rows wholly inside the viewport.
    QList<TextRow*> rowsOnScreen() {
        QList<TextRow*> shown;
        for (TextRow* row : rows()) {
            if (row->y() >= 0 && row->y() + row->height() <= list->viewport()->height())
                shown << row;
        }
        return shown;
    }

    QStringListModel model;
    QWidget window;
    QLineEdit* before = new QLineEdit;
    LazyRowList* list = new LazyRowList(
        &model, [](QWidget* parent) { return new TextRow(parent); },
        [](QWidget* row, const QModelIndex& index) { static_cast<TextRow*>(row)->bind(index); });
    QLineEdit* after = new QLineEdit;
};

} // namespace

class TestLazyRowList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyTheRowsOnScreenHaveWidgets() {
        ListWindow w(10000);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        const int stride = w.list->rowHeight() + LazyRowList::rowSpacing;
        QVERIFY(w.list->rowHeight() > 0);
        const int onScreen = w.list->viewport()->height() / stride + 2;
        QVERIFY(w.rows().size() <= onScreen);
        QCOMPARE(w.rows().first()->text(), QStringLiteral("row 0"));
        QCOMPARE(w.list->verticalScrollBar()->maximum(),
                 2 * LazyRowList::verticalPadding + 10000 * stride - LazyRowList::rowSpacing -
                     w.list->viewport()->height());

        w.list->verticalScrollBar()->setValue(w.list->verticalScrollBar()->maximum());
        QVERIFY(w.rows().size() <= onScreen);
        QCOMPARE(w.rows().last()->text(), QStringLiteral("row 9999"));
        QCOMPARE(w.rows().last()->geometry().bottom() + 1 + LazyRowList::verticalPadding,
                 w.list->viewport()->height());
    }

    // Screen readers list a widget's children in their order: the rows on screen, top to
    // bottom, also after scrolling made rows above the ones already there.
    void aScreenReaderSeesTheRowsInOrder() {
        ListWindow w(200);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.list->verticalScrollBar()->setValue(3000);
        w.texts();
        w.list->verticalScrollBar()->setValue(2500);
        const QStringList shown = w.texts();
        QAccessibleInterface* viewport = QAccessible::queryAccessibleInterface(w.list->viewport());
        QVERIFY(viewport);
        QStringList heard;
        for (int i = 0; i < viewport->childCount(); ++i) {
            if (viewport->child(i)->object()->isWidgetType() &&
                static_cast<QWidget*>(viewport->child(i)->object())->isVisible())
                heard << viewport->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(heard, shown);
    }

    // Tab from the last row on screen reaches the next row, made and scrolled into view; from
    // the last row it leaves the list, and Shift+Tab walks back.
    void tabWalksTheRowsBeyondTheScreen() {
        ListWindow w(3);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.rows().at(0)->field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.rows().at(0)->button);

        ListWindow many(500);
        QVERIFY(QTest::qWaitForWindowActive(&many.window));
        TextRow* last = many.rowsOnScreen().last();
        const int next = last->text().section(QLatin1Char(' '), 1).toInt() + 1;
        last->button->setFocus();
        QTest::keyClick(last->button, Qt::Key_Tab);
        auto* focused = static_cast<TextRow*>(QApplication::focusWidget()->parentWidget());
        QCOMPARE(focused->text(), QStringLiteral("row %1").arg(next));
        QVERIFY(many.rowsOnScreen().contains(focused));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), last->button);

        many.list->showRow(499)->findChild<QPushButton*>()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), many.after);
    }

    // The focus of a row that goes moves to the row in its place once the change is over.
    void theFocusOfARemovedRowGoesToTheRowInItsPlace() {
        ListWindow w(50);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.rows().at(2)->button->setFocus();
        w.model.removeRows(2, 1);
        QTRY_COMPARE(QApplication::focusWidget(), w.rows().at(2)->field);
        QCOMPARE(w.rows().at(2)->text(), QStringLiteral("row 3"));
    }

    // The widget of a row that goes shows another row elsewhere: the pointer's hover does not
    // go with it.
    void theHoverStaysWhereThePointerIs() {
        ListWindow w(50);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        TextRow* hovered = w.rows().at(0);
        QTest::mouseMove(hovered, hovered->rect().center());
        QTRY_VERIFY(hovered->underMouse());
        const QPoint pointer = hovered->mapTo(w.list->viewport(), hovered->rect().center());
        w.model.removeRows(0, 1);
        QVERIFY(w.rows().contains(hovered));
        QVERIFY(!hovered->geometry().contains(pointer));
        QVERIFY(!hovered->underMouse());
    }

    // A row scrolled away while it holds the focus keeps its widget, and its state with it.
    void theFocusedRowOutlivesItsScrollingAway() {
        ListWindow w(500);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        TextRow* row = w.rows().at(1);
        row->field->setFocus();
        QTest::keyClicks(row->field, QStringLiteral("draft"));
        w.list->verticalScrollBar()->setValue(5000);
        QVERIFY(w.rows().contains(row));
        w.list->verticalScrollBar()->setValue(0);
        QCOMPARE(w.rows().at(1), row);
        QCOMPARE(row->field->text(), QStringLiteral("draft"));
    }
};

QTEST_MAIN(TestLazyRowList)
#include "tst_lazy_row_list.moc"
