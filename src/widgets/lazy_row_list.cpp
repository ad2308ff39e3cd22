#include "widgets/lazy_row_list.h"

#include "widgets/inline_editable_text.h"

#include <QAbstractProxyModel>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVarLengthArray>
#include <algorithm>

namespace tavrel {

namespace {

constexpr int scrollStep = 20;

bool isTabStop(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible();
}

// The widgets of root a Tab can stop at, in the window's focus order.
QList<QWidget*> tabStopsIn(QWidget* root) {
    QList<QWidget*> stops;
    for (QWidget* widget = root->nextInFocusChain(); widget != root;
         widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && isTabStop(widget))
            stops << widget;
    }
    return stops;
}

Qt::FocusReason tabReason(bool next) {
    return next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
}

bool hasOpenEditor(const QWidget* row) {
    const auto texts = row->findChildren<InlineEditableText*>();
    return std::any_of(texts.cbegin(), texts.cend(),
                       [](const InlineEditableText* text) { return text->isEditing(); });
}

} // namespace

LazyRowList::LazyRowList(QAbstractItemModel* model, RowFactory makeRow, RowBinder bindRow,
                         QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_makeRow(std::move(makeRow)),
      m_bindRow(std::move(bindRow)) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Tab into the list lands on a row (see focusInEvent).
    setFocusPolicy(Qt::TabFocus);
    verticalScrollBar()->setSingleStep(scrollStep);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    rowsAboutToBeRemoved(first, last);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LazyRowList::scheduleLayout);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    rowsInserted(first, last);
            });
    connect(model, &QAbstractItemModel::dataChanged, this, &LazyRowList::dataChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LazyRowList::dropRowsWithoutIndex);
    connect(model, &QAbstractItemModel::rowsMoved, this, &LazyRowList::scheduleLayout);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        dropRowsWithoutIndex();
        unparkRows(0, rowCount() - 1);
        m_scrollAfterChange = 0;
    });
    layoutRows();
}

QList<QWidget*> LazyRowList::rowWidgets() {
    if (m_layoutPending)
        layoutRows();
    QList<QWidget*> widgets;
    for (const Row& row : std::as_const(m_rows))
        widgets << row.widget;
    return widgets;
}

QWidget* LazyRowList::showRow(int row) {
    if (m_layoutPending || m_rowHeight == 0)
        layoutRows();
    QScrollBar* scroll = verticalScrollBar();
    const int top = rowTop(row);
    const int bottom = top + m_rowHeight;
    if (top - verticalPadding < scroll->value())
        scroll->setValue(top - verticalPadding);
    else if (bottom + verticalPadding > scroll->value() + viewport()->height())
        scroll->setValue(bottom + verticalPadding - viewport()->height());
    layoutRows();
    for (const Row& shown : std::as_const(m_rows)) {
        if (shown.index.row() == row)
            return shown.widget;
    }
    // A viewport lower than one row: the row is made all the same.
    QWidget* widget = widgetFor(row);
    m_rows.append({m_model->index(row, 0), widget});
    widget->setGeometry(0, top - scroll->value(), viewport()->width(), m_rowHeight);
    widget->show();
    return widget;
}

void LazyRowList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutRows();
}

// The rows are placed anew instead of the viewport's pixels being moved.
void LazyRowList::scrollContentsBy(int, int) {
    scheduleLayout();
}

// Tab from before the list stops at the first row on screen, Shift+Tab from after it at the
// last one.
void LazyRowList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    const bool next = event->reason() == Qt::TabFocusReason;
    if (!next && event->reason() != Qt::BacktabFocusReason)
        return;
    const QList<QWidget*> rows = rowWidgets();
    if (rows.isEmpty())
        return;
    QWidget* row = nullptr;
    for (QWidget* candidate : rows) {
        const bool onScreen =
            candidate->y() >= 0 && candidate->y() + candidate->height() <= viewport()->height();
        if (onScreen && (!row || !next))
            row = candidate;
    }
    if (QWidget* stop = row ? focusableIn(row, next) : nullptr)
        stop->setFocus(event->reason());
}

// Walks the rows in order, made and scrolled into view as the focus reaches them, and leaves
// the list after the last (or before the first).
bool LazyRowList::focusNextPrevChild(bool next) {
    QWidget* focus = window()->focusWidget();
    QWidget* row = focus ? rowHolding(focus) : nullptr;
    if (!row)
        return QAbstractScrollArea::focusNextPrevChild(next);
    if (QWidget* neighbour = neighbourInRow(row, focus, next)) {
        neighbour->setFocus(tabReason(next));
        return true;
    }
    int index = -1;
    for (const Row& shown : std::as_const(m_rows)) {
        if (shown.widget == row)
            index = shown.index.row();
    }
    const int target = index + (next ? 1 : -1);
    if (index >= 0 && target >= 0 && target < rowCount()) {
        if (QWidget* stop = focusableIn(showRow(target), next)) {
            stop->setFocus(tabReason(next));
            return true;
        }
    }
    if (QWidget* outside = focusableOutside(next)) {
        outside->setFocus(tabReason(next));
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void LazyRowList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowHeight = 0;
        scheduleLayout();
    }
    QAbstractScrollArea::changeEvent(event);
}

// Rows going from above the top edge scroll the list up by their height, so the rows on screen
// stay; rows going from across the top edge bring the next row to it. The scroll bar follows at
// the next layout: a filter drops its rows range by range.
void LazyRowList::rowsAboutToBeRemoved(int first, int last) {
    if (m_rowHeight > 0) {
        const int value = scrollValue();
        const int removed = (last - first + 1) * (m_rowHeight + rowSpacing);
        const int top = rowTop(first);
        if (value >= top + removed)
            m_scrollAfterChange = value - removed;
        else if (value > top)
            m_scrollAfterChange = top - verticalPadding;
    }
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (row->index.row() >= first && row->index.row() <= last) {
            retire(row->widget, first, sourceIndex(row->index));
            row = m_rows.erase(row);
        } else {
            ++row;
        }
    }
}

// Rows coming in at or above the top edge scroll the list down by their height; at the very
// top they show.
void LazyRowList::rowsInserted(int first, int last) {
    const int value = scrollValue();
    if (m_rowHeight > 0 && value > 0 && rowTop(first) <= value)
        m_scrollAfterChange = value + (last - first + 1) * (m_rowHeight + rowSpacing);
    unparkRows(first, last);
    scheduleLayout();
}

void LazyRowList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    for (const Row& row : std::as_const(m_rows)) {
        const int index = row.index.row();
        if (index >= topLeft.row() && index <= bottomRight.row())
            m_bindRow(row.widget, m_model->index(index, 0));
    }
}

void LazyRowList::dropRowsWithoutIndex() {
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (row->index.isValid()) {
            ++row;
        } else {
            retire(row->widget, 0, {});
            row = m_rows.erase(row);
        }
    }
    scheduleLayout();
}

// A change of the model may come in many small steps (a filter drops rows range by range): the
// rows are placed once, after the last.
void LazyRowList::scheduleLayout() {
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_layoutPending)
                layoutRows();
        },
        Qt::QueuedConnection);
}

void LazyRowList::layoutRows() {
    if (rowCount() > 0 && m_rowHeight == 0)
        measureRowHeight();
    updateScrollRange();
    if (m_scrollAfterChange)
        verticalScrollBar()->setValue(*std::exchange(m_scrollAfterChange, std::nullopt));
    m_layoutPending = false;
    dropParkedRowsGone();
    const auto [first, last] = rowsOnScreen();
    const bool added = giveWidgetsTo(first, last);
    placeRows(std::exchange(m_rowsRejoined, false) || added);
}

// The first and the last row on screen; the last is before the first when none is.
std::pair<int, int> LazyRowList::rowsOnScreen() const {
    const int count = rowCount();
    if (count == 0 || m_rowHeight == 0)
        return {0, -1};
    const int value = verticalScrollBar()->value();
    const int stride = m_rowHeight + rowSpacing;
    return {std::clamp((value - verticalPadding) / stride, 0, count - 1),
            std::clamp((value + viewport()->height() - verticalPadding) / stride, 0, count - 1)};
}

// Each row from first to last keeps its widget or gets one; the widgets of the other rows go,
// but those in use. True when a row got a widget.
bool LazyRowList::giveWidgetsTo(int first, int last) {
    QVarLengthArray<bool, 64> made(std::max(0, last - first + 1), false);
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        const int index = row->index.row();
        if (index >= first && index <= last) {
            made[index - first] = true;
            ++row;
        } else if (isInUse(row->widget)) {
            ++row;
        } else {
            m_spare << row->widget;
            row = m_rows.erase(row);
        }
    }
    // In screen order, so a widget that goes on showing a row mostly keeps its place.
    std::sort(m_spare.begin(), m_spare.end(),
              [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    bool added = false;
    for (int index = first; index <= last; ++index) {
        if (!made[index - first]) {
            m_rows.append({m_model->index(index, 0), widgetFor(index)});
            added = true;
        }
    }
    for (QWidget* spare : std::exchange(m_spare, {})) {
        spare->hide();
        spare->deleteLater();
    }
    return added;
}

// Screen readers list a widget's children in the order they were made or raised: after a row
// got a widget, all are raised in order.
void LazyRowList::placeRows(bool raise) {
    std::sort(m_rows.begin(), m_rows.end(),
              [](const Row& a, const Row& b) { return a.index.row() < b.index.row(); });
    const int value = verticalScrollBar()->value();
    for (const Row& row : std::as_const(m_rows)) {
        row.widget->setGeometry(0, rowTop(row.index.row()) - value, viewport()->width(),
                                m_rowHeight);
        if (raise)
            row.widget->raise();
        row.widget->show();
    }
}

void LazyRowList::measureRowHeight() {
    QWidget* sample = m_rows.isEmpty() ? nullptr : m_rows.first().widget;
    if (!sample) {
        sample = makeRow(0);
        m_rows.append({m_model->index(0, 0), sample});
    }
    sample->ensurePolished();
    m_rowHeight = sample->sizeHint().height();
}

void LazyRowList::updateScrollRange() {
    const int count = rowCount();
    const int content =
        count == 0 ? 0 : 2 * verticalPadding + count * m_rowHeight + (count - 1) * rowSpacing;
    QScrollBar* scroll = verticalScrollBar();
    scroll->setPageStep(viewport()->height());
    scroll->setRange(0, std::max(0, content - viewport()->height()));
}

int LazyRowList::scrollValue() const {
    return m_scrollAfterChange.value_or(verticalScrollBar()->value());
}

int LazyRowList::rowTop(int row) const {
    return verticalPadding + row * (m_rowHeight + rowSpacing);
}

int LazyRowList::rowCount() const {
    return m_model->rowCount();
}

QWidget* LazyRowList::makeRow(int row) {
    QWidget* widget = m_makeRow(viewport());
    m_bindRow(widget, m_model->index(row, 0));
    return widget;
}

// A widget whose row left is bound to the new row instead of a new widget being made: making
// and showing one costs more than a keystroke in a search may take. One under the pointer is
// hidden, so the hover leaves it; it shows again with the others.
QWidget* LazyRowList::widgetFor(int row) {
    if (m_spare.isEmpty())
        return makeRow(row);
    QWidget* widget = m_spare.takeFirst();
    m_bindRow(widget, m_model->index(row, 0));
    if (widget->underMouse())
        widget->hide();
    return widget;
}

// The widget of a row that left the model: reused, or parked while it holds an open editor and
// the row is only left out by the proxy. When it holds the focus, the focus goes to the row now
// in its place only once the model's change is over: leaving may commit an open edit, which
// changes the model again.
void LazyRowList::retire(QWidget* widget, int formerRow, const QPersistentModelIndex& source) {
    if (!holdsFocus(widget)) {
        if (parkIfEditing(widget, source))
            return;
        // The draft of an entry that is gone never shows in the row the widget serves next.
        for (InlineEditableText* text : widget->findChildren<InlineEditableText*>())
            text->cancelEdit();
        m_spare << widget;
        return;
    }
    widget->move(0, -2 * std::max(1, widget->height()));
    QMetaObject::invokeMethod(
        this,
        [this, retired = QPointer<QWidget>(widget), formerRow, source] {
            if (!retired)
                return;
            if (holdsFocus(retired) && rowCount() > 0) {
                if (QWidget* stop = focusableIn(showRow(std::min(formerRow, rowCount() - 1)), true))
                    stop->setFocus(Qt::OtherFocusReason);
            }
            if (holdsFocus(retired))
                setFocus(Qt::OtherFocusReason);
            if (parkIfEditing(retired, source))
                return;
            retired->hide();
            retired->deleteLater();
        },
        Qt::QueuedConnection);
}

// A draft over its limit stays open when the focus leaves it: it waits with its row, never
// shown in another one.
bool LazyRowList::parkIfEditing(QWidget* widget, const QPersistentModelIndex& source) {
    if (!source.isValid() || !hasOpenEditor(widget))
        return false;
    widget->hide();
    m_parked.append({source, widget});
    return true;
}

void LazyRowList::unparkRows(int first, int last) {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_model);
    for (auto parked = m_parked.begin(); proxy && parked != m_parked.end();) {
        const QModelIndex index = proxy->mapFromSource(parked->source);
        if (index.isValid() && index.row() >= first && index.row() <= last) {
            m_bindRow(parked->widget, index);
            m_rows.append({index, parked->widget});
            m_rowsRejoined = true;
            parked = m_parked.erase(parked);
        } else {
            ++parked;
        }
    }
}

void LazyRowList::dropParkedRowsGone() {
    for (auto parked = m_parked.begin(); parked != m_parked.end();) {
        if (parked->source.isValid()) {
            ++parked;
        } else {
            parked->widget->deleteLater();
            parked = m_parked.erase(parked);
        }
    }
}

QModelIndex LazyRowList::sourceIndex(const QModelIndex& index) const {
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_model);
    return proxy ? proxy->mapToSource(index) : QModelIndex();
}

QWidget* LazyRowList::rowHolding(const QWidget* widget) const {
    for (const Row& row : m_rows) {
        if (row.widget == widget || row.widget->isAncestorOf(widget))
            return row.widget;
    }
    return nullptr;
}

bool LazyRowList::holdsFocus(const QWidget* widget) const {
    const QWidget* focus = window()->focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

bool LazyRowList::isInUse(const QWidget* widget) const {
    return holdsFocus(widget) || hasOpenEditor(widget);
}

QWidget* LazyRowList::focusableIn(QWidget* row, bool first) const {
    const QList<QWidget*> stops = tabStopsIn(row);
    if (stops.isEmpty())
        return nullptr;
    return first ? stops.first() : stops.last();
}

QWidget* LazyRowList::neighbourInRow(QWidget* row, QWidget* from, bool next) const {
    const QList<QWidget*> stops = tabStopsIn(row);
    const qsizetype at = stops.indexOf(from);
    const qsizetype target = at < 0 ? (next ? 0 : stops.size() - 1) : at + (next ? 1 : -1);
    return target >= 0 && target < stops.size() ? stops.at(target) : nullptr;
}

// The first Tab stop after (or before) the list and everything in it, in the window's order.
QWidget* LazyRowList::focusableOutside(bool next) const {
    QWidget* self = const_cast<LazyRowList*>(this);
    for (QWidget* widget = next ? nextInFocusChain() : previousInFocusChain(); widget != self;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (!isAncestorOf(widget) && isTabStop(widget) && widget->window() == window())
            return widget;
    }
    return nullptr;
}

} // namespace tavrel
