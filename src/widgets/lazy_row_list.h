#pragma once

#include <QAbstractScrollArea>
#include <QPersistentModelIndex>
#include <functional>
#include <optional>
#include <utility>

class QAbstractItemModel;

namespace tavrel {

// A scrolling stack of equally tall row widgets over a model's rows (8 pt apart, 2 pt above the
// first and below the last). Only the rows on screen have a widget, plus those in use (holding
// the focus or an open editor): a row coming into view takes the widget of a row that left (or a
// new one), bound to it again, and is bound again whenever its data changes. A widget follows its
// row through the model's insertions and removals, so an open edit or the focus stays with it,
// and a change above the rows on screen scrolls by the same height, so they stay where they were.
// Over a proxy, a row with an open editor that the proxy leaves out keeps its widget, hidden,
// until the row comes back. Tab and Shift+Tab walk the rows in order, bringing each into view;
// screen readers see the row widgets themselves.
class LazyRowList : public QAbstractScrollArea {
    Q_OBJECT

public:
    using RowFactory = std::function<QWidget*(QWidget* parent)>;
    using RowBinder = std::function<void(QWidget* row, const QModelIndex& index)>;

    static constexpr int rowSpacing = 8;
    static constexpr int verticalPadding = 2;

    LazyRowList(QAbstractItemModel* model, RowFactory makeRow, RowBinder bindRow,
                QWidget* parent = nullptr);

    QAbstractItemModel* model() const { return m_model; }
    // The rows that have a widget, top to bottom (those in use may be off screen), laid out
    // first when a change is pending.
    QList<QWidget*> rowWidgets();
    // The same as the factory's type; none while the list is hidden.
    template <typename Row> QList<Row*> rowWidgetsAs() {
        QList<Row*> rows;
        if (isHidden())
            return rows;
        for (QWidget* row : rowWidgets())
            rows << static_cast<Row*>(row);
        return rows;
    }
    // The row's widget, made when it has none, after scrolling it into view.
    QWidget* showRow(int row);
    int rowHeight() const { return m_rowHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QPersistentModelIndex index;
        QWidget* widget;
    };
    // A widget whose row the proxy left out while it held an open editor, with the row in the
    // proxy's source.
    struct ParkedRow {
        QPersistentModelIndex source;
        QWidget* widget;
    };

    void rowsAboutToBeRemoved(int first, int last);
    void rowsInserted(int first, int last);
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void dropRowsWithoutIndex();
    void scheduleLayout();
    void layoutRows();
    std::pair<int, int> rowsOnScreen() const;
    bool giveWidgetsTo(int first, int last);
    void placeRows(bool raise);
    void measureRowHeight();
    void updateScrollRange();
    // Where the list is scrolled to, or will be at the next layout.
    int scrollValue() const;
    int rowTop(int row) const;
    int rowCount() const;
    QWidget* makeRow(int row);
    QWidget* widgetFor(int row);
    void retire(QWidget* widget, int formerRow, const QPersistentModelIndex& source);
    bool parkIfEditing(QWidget* widget, const QPersistentModelIndex& source);
    void unparkRows(int first, int last);
    void dropParkedRowsGone();
    QModelIndex sourceIndex(const QModelIndex& index) const;
    QWidget* rowHolding(const QWidget* widget) const;
    bool holdsFocus(const QWidget* widget) const;
    bool isInUse(const QWidget* widget) const;
    QWidget* focusableIn(QWidget* row, bool first) const;
    QWidget* neighbourInRow(QWidget* row, QWidget* from, bool next) const;
    QWidget* focusableOutside(bool next) const;

    QAbstractItemModel* m_model;
    RowFactory m_makeRow;
    RowBinder m_bindRow;
    QList<Row> m_rows;
    QList<ParkedRow> m_parked;
    int m_rowHeight = 0;
    bool m_layoutPending = false;
    bool m_rowsRejoined = false;
    std::optional<int> m_scrollAfterChange;
    // Widgets whose rows left, still shown until the next layout gives them rows or drops them.
    QList<QWidget*> m_spare;
};

} // namespace tavrel
