#include "widgets/inline_editable_text.h"

#include "widgets/field_note.h"
#include "widgets/semantic_colors.h"
#include "widgets/widget_accessibility.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWindow>

namespace tavrel {

namespace {

constexpr int horizontalPadding = 4;
constexpr int verticalPadding = 2;
constexpr qreal hoverFill = 0.08;
constexpr qreal editingFill = 0.06;
constexpr qreal editingBorder = 0.6;

// A button whose press opens the editor.
class InlineEditableTextAccessible : public PressableAccessibleWidget {
public:
    explicit InlineEditableTextAccessible(InlineEditableText* text)
        : PressableAccessibleWidget(text, QAccessible::Button) {}

protected:
    void press() override { static_cast<InlineEditableText*>(widget())->beginEditing(); }
};

} // namespace

InlineEditableText::InlineEditableText(const QString& text, const QFont& font,
                                       const QString& helpText, QWidget* parent)
    : QWidget(parent), m_text(text), m_helpText(helpText), m_editor(new QLineEdit(this)),
      m_hoverAnimation(new QVariantAnimation(this)) {
    installAccessibleFactory<InlineEditableText, InlineEditableTextAccessible>();
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setToolTip(helpText);
    setAccessibleName(text);
    setAccessibleDescription(helpText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setAccessibleName(text);
    m_editor->setFrame(false);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_editor->setFont(font);
    m_editor->hide();
    m_editor->installEventFilter(this);
    m_hoverAnimation->setDuration(120);
    m_hoverAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverOpacity = v.toReal();
        update();
    });
}

void InlineEditableText::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    m_editor->setAccessibleName(text);
    updateGeometry();
    update();
}

void InlineEditableText::setLimit(std::function<bool(const QString&)> isTooLong,
                                  const QString& note) {
    if (!m_isTooLong)
        connect(m_editor, &QLineEdit::textEdited, this, &InlineEditableText::updateLimitNote);
    m_isTooLong = std::move(isTooLong);
    m_limitText = note;
}

FieldNote* InlineEditableText::limitNote() const {
    return m_limitNote && m_limitNote->isVisible() ? m_limitNote : nullptr;
}

void InlineEditableText::beginEditing() {
    if (m_isEditing)
        return;
    m_editor->setText(m_text);
    setHovered(false);
    m_isEditing = true;
    setToolTip(QString());
    unsetCursor();
    m_editor->setGeometry(
        rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding));
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
    update();
}

void InlineEditableText::commitEdit() {
    if (!m_isEditing || isOverLimit())
        return;
    const QString trimmed = m_editor->text().trimmed();
    leaveEditor(m_editor->hasFocus());
    if (trimmed.isEmpty() || trimmed == m_text)
        return;
    Q_EMIT committed(trimmed);
}

void InlineEditableText::cancelEdit() {
    if (!m_isEditing)
        return;
    leaveEditor(m_editor->hasFocus());
}

// The editor is hidden only after isEditing is false, so its focus loss finds nothing to do.
void InlineEditableText::leaveEditor(bool keepFocus) {
    m_isEditing = false;
    updateLimitNote();
    setToolTip(m_helpText);
    setCursor(Qt::IBeamCursor);
    if (keepFocus)
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    update();
}

QSize InlineEditableText::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_text) + 2 * horizontalPadding + 2,
                 std::max(metrics.height(), m_editor->sizeHint().height()) + 2 * verticalPadding);
}

QSize InlineEditableText::minimumSizeHint() const {
    return QSize(2 * horizontalPadding + fontMetrics().horizontalAdvance(QStringLiteral("…")),
                 sizeHint().height());
}

void InlineEditableText::paintEvent(QPaintEvent*) {
    const SemanticColors colors(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(
        shape, withOpacity(colors.primary, m_isEditing ? editingFill : hoverFill * m_hoverOpacity));
    if (m_isEditing) {
        painter.setPen(QPen(withOpacity(colors.accent, editingBorder), 1));
        painter.drawPath(shape);
        return;
    }
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(colors.accent, editingBorder), 1, Qt::DotLine));
        painter.drawPath(shape);
    }
    const QRect textRect =
        rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    painter.setPen(colors.primary);
    painter.drawText(textRect, Qt::AlignLeading | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width()));
}

void InlineEditableText::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !m_isEditing) {
        beginEditing();
        return;
    }
    QWidget::mousePressEvent(event);
}

void InlineEditableText::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!m_isEditing && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        beginEditing();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InlineEditableText::enterEvent(QEnterEvent* event) {
    if (!m_isEditing)
        setHovered(true);
    QWidget::enterEvent(event);
}

void InlineEditableText::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void InlineEditableText::resizeEvent(QResizeEvent* event) {
    m_editor->setGeometry(
        rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding));
    QWidget::resizeEvent(event);
}

bool InlineEditableText::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_editor) {
        // An ancestor moved (a list scrolled the row, the window went elsewhere) or was hidden.
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Show || type == QEvent::Hide)
            updateLimitNote();
    } else {
        if (event->type() == QEvent::FocusOut) {
            commitEdit();
            updateLimitNote();
        } else if (event->type() == QEvent::FocusIn) {
            updateLimitNote();
        } else if (event->type() == QEvent::KeyPress) {
            // Consumed here: an ignored Return would reach this label and reopen the editor.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEdit();
                return true;
            }
            if (key == Qt::Key_Escape) {
                cancelEdit();
                return true;
            }
        } else if (event->type() == QEvent::ShortcutOverride &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape belongs to the editor while it is open, not to a dialog around it.
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool InlineEditableText::isOverLimit() const {
    return m_isTooLong && m_isTooLong(m_editor->text());
}

// The note stands under the editor while the editor shows on screen: a list scrolling the row
// out of its view hides it.
void InlineEditableText::updateLimitNote() {
    const bool overLimit = m_isEditing && m_editor->hasFocus() && isOverLimit();
    const bool shown = overLimit && !m_editor->visibleRegion().isEmpty();
    if (!m_limitNote && !shown)
        return;
    const QString description = overLimit ? m_limitText : QString();
    if (m_editor->accessibleDescription() != description)
        m_editor->setAccessibleDescription(description);
    if (!m_limitNote) {
        // A window of its own, so the row around the editor keeps its height.
        m_limitNote = new FieldNote(m_limitText, this);
        m_limitNote->setWindowFlags(Qt::ToolTip);
        // On one line: wrapped to a narrow editor (a short trigger), it would cover the rows
        // below.
        m_limitNote->setFixedWidth(m_limitNote->fontMetrics().horizontalAdvance(m_limitText) + 2);
        for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
            ancestor->installEventFilter(this);
    }
    if (shown) {
        m_limitNote->adjustSize();
        m_limitNote->move(m_editor->mapToGlobal(QPoint(0, m_editor->height() + 2)));
    }
    m_limitNote->setVisible(shown);
    // The pointer's clicks and wheel go through the line to the list below. Set on the shown
    // window: set before, the flag never reaches the X server.
    if (shown)
        m_limitNote->windowHandle()->setFlag(Qt::WindowTransparentForInput);
}

void InlineEditableText::setHovered(bool hovered) {
    if (m_isHovered == hovered)
        return;
    m_isHovered = hovered;
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(m_hoverOpacity);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

} // namespace tavrel
