#include "settings/dictionary/word_row.h"

#include "transcription/key_terms_store.h"
#include "widgets/inline_editable_text.h"
#include "widgets/row_card.h"
#include "widgets/row_delete_button.h"
#include "widgets/row_delete_menu_button.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace tavrel {

namespace {

constexpr int reasonWidth = 260;
constexpr int reasonPadding = 12;

} // namespace

QString wordLimitText() {
    return QStringLiteral("Words are up to %1 characters.").arg(KeyTermsStore::maximumWordLength);
}

IgnoredWordWarning::IgnoredWordWarning(const QString& reason, QWidget* parent)
    : QAbstractButton(parent), m_reason(reason) {
    setObjectName(QStringLiteral("ignoredWordWarning"));
    setToolTip(reason);
    setAccessibleName(reason);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &IgnoredWordWarning::presentReason);
}

void IgnoredWordWarning::setReason(const QString& reason) {
    m_reason = reason;
    setToolTip(reason);
    setAccessibleName(reason);
    if (m_popover) {
        m_popover->deleteLater();
        m_popover = nullptr;
    }
}

bool IgnoredWordWarning::isReasonPresented() const {
    return m_popover && m_popover->isVisible();
}

QSize IgnoredWordWarning::sizeHint() const {
    const int side = fontMetrics().height() + 2;
    return QSize(side, side);
}

void IgnoredWordWarning::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int side = std::min(width(), height()) - 2;
    painter.drawPixmap((width() - side) / 2, (height() - side) / 2,
                       Symbols::pixmap(QStringLiteral("exclamationmark.triangle"),
                                       SemanticColors::orange(), side, devicePixelRatioF()));
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(SemanticColors(palette()).accent, 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void IgnoredWordWarning::presentReason() {
    if (!m_popover) {
        auto* popover = new QFrame(this, Qt::Popup);
        popover->setObjectName(QStringLiteral("ignoredWordReason"));
        popover->setFrameShape(QFrame::StyledPanel);
        popover->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(popover);
        layout->setContentsMargins(reasonPadding, reasonPadding, reasonPadding, reasonPadding);
        auto* text = new QLabel(m_reason, popover);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFixedWidth(reasonWidth);
        layout->addWidget(text);
        m_popover = popover;
    }
    m_popover->adjustSize();
    m_popover->move(mapToGlobal(QPoint(0, height() + 4)));
    m_popover->show();
}

WordRow::WordRow(QWidget* parent)
    : QFrame(parent),
      m_text(new InlineEditableText(QString(), textStyleFont(TextStyle::body, font()),
                                    QStringLiteral("Click to edit"), this)),
      m_warning(new IgnoredWordWarning(QString(), this)),
      m_delete(new RowDeleteButton(QString(), false, this)),
      m_removeAction(new RowDeleteMenuButton(QStringLiteral("Remove"), this)) {
    setObjectName(QStringLiteral("wordRow"));
    m_text->setObjectName(QStringLiteral("wordText"));
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_text->setLimit(&KeyTermsStore::isTooLong, wordLimitText());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(10);
    row->addWidget(m_text, 1);
    // Made with the row, in its Tab order, and shown only while the model ignores the word.
    m_warning->hide();
    row->addWidget(m_warning);
    row->addWidget(m_delete);
    connect(m_text, &InlineEditableText::committed, this,
            [this](const QString& newWord) { Q_EMIT rename(m_word, newWord); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { Q_EMIT remove(m_word); });
    connect(m_removeAction, &QAction::triggered, this, [this] { Q_EMIT remove(m_word); });
    // The keyboard's way to the delete button: it shows while focus is inside the row.
    m_focusFollower =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            setHovered(underMouse() || (now && isAncestorOf(now)));
        });
}

// Focus moves while the children are destroyed; the row must no longer follow it by then.
WordRow::~WordRow() {
    disconnect(m_focusFollower);
}

void WordRow::setWord(const QString& word) {
    m_word = word;
    setAccessibleName(word);
    m_text->setText(word);
    const QString removeWord = QStringLiteral("Remove ") + word;
    m_delete->setToolTip(removeWord);
    m_delete->setAccessibleName(removeWord);
}

void WordRow::setIgnoredReason(const std::optional<QString>& reason) {
    if (reason && *reason != m_warning->reason())
        m_warning->setReason(*reason);
    m_warning->setVisible(reason.has_value());
}

void WordRow::setHovered(bool hovered) {
    m_delete->setShown(hovered);
}

void WordRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRowCard(painter, rect(), palette().color(QPalette::Window),
                 withOpacity(SemanticColors(palette()).separator, 0.35));
}

void WordRow::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QFrame::enterEvent(event);
}

void WordRow::leaveEvent(QEvent* event) {
    setHovered(false);
    QFrame::leaveEvent(event);
}

void WordRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(m_removeAction);
    menu.exec(event->globalPos());
}

} // namespace tavrel
