#include "widgets/inline_input_field.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace tavrel {

void InputWidthModifier::apply(QWidget* content) const {
    if (width) {
        content->setFixedWidth(*width);
        content->setSizePolicy(QSizePolicy::Fixed, content->sizePolicy().verticalPolicy());
    } else if (expandToFill) {
        content->setSizePolicy(QSizePolicy::Expanding, content->sizePolicy().verticalPolicy());
    } else {
        content->setSizePolicy(QSizePolicy::Fixed, content->sizePolicy().verticalPolicy());
    }
}

InlineInputField::InlineInputField(const QString& title, Options options, QWidget* parent)
    : QWidget(parent), m_title(title), m_options(std::move(options)),
      m_lineEdit(new QLineEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    if (m_options.systemImage) {
        m_symbol = new QLabel(this);
        m_symbol->setObjectName(QStringLiteral("symbol"));
        row->addWidget(m_symbol);
        updateSymbol();
    }
    m_lineEdit->setObjectName(QStringLiteral("field"));
    m_lineEdit->setPlaceholderText(title);
    m_lineEdit->setAccessibleName(title);
    m_lineEdit->setFrame(false);
    // The field draws no background of its own: the rounded shape behind it is the field.
    m_lineEdit->setAttribute(Qt::WA_TranslucentBackground);
    m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    InputWidthModifier{m_options.width, m_options.expandToFill}.apply(m_lineEdit);
    row->addWidget(m_lineEdit);
    if (!m_options.width && !m_options.expandToFill)
        row->addStretch();
    setFocusProxy(m_lineEdit);
    setSizePolicy(m_options.expandToFill && !m_options.width ? QSizePolicy::Expanding
                                                             : QSizePolicy::Maximum,
                  QSizePolicy::Fixed);
    connect(m_lineEdit, &QLineEdit::textEdited, this, &InlineInputField::textEdited);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &InlineInputField::submitted);
}

QString InlineInputField::text() const {
    return m_lineEdit->text();
}

void InlineInputField::setText(const QString& text) {
    if (m_lineEdit->text() != text)
        m_lineEdit->setText(text);
}

void InlineInputField::paintEvent(QPaintEvent*) {
    const SemanticColors colors(palette());
    const bool light = m_options.style == TavrelInputFieldStyle::light;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, light ? colors.quaternary : colors.quinary);
    painter.setPen(QPen(withOpacity(colors.separator, light ? 1.0 : 0.35), 1));
    painter.drawPath(shape);
}

void InlineInputField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        updateSymbol();
    QWidget::changeEvent(event);
}

void InlineInputField::updateSymbol() {
    if (!m_symbol)
        return;
    const int size = fontMetrics().height();
    m_symbol->setPixmap(Symbols::pixmap(
        *m_options.systemImage, palette().color(QPalette::WindowText), size, devicePixelRatioF()));
}

} // namespace tavrel
