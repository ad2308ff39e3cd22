#include "widgets/section_box.h"

#include "widgets/semantic_colors.h"
#include "widgets/text_styles.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrel {

void SectionBoxCardStyle::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) {
    const SemanticColors colors(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is stroked inside the shape: inset by half the line width.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(inner, cornerRadius, cornerRadius);
    painter.fillPath(shape, withOpacity(colors.quaternary, 0.2));
    painter.setPen(QPen(withOpacity(SemanticColors::gray(), 0.2), 1));
    painter.drawPath(shape);
    painter.restore();
}

SectionBox::SectionBox(QWidget* parent) : QFrame(parent) {
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(SectionBoxCardStyle::padding, SectionBoxCardStyle::padding,
                                SectionBoxCardStyle::padding, SectionBoxCardStyle::padding);
    m_outer->setSpacing(0);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_outer->addLayout(m_content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SectionBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SectionBoxCardStyle::paint(painter, QRectF(rect()), palette());
}

SectionBoxWithTitle::SectionBoxWithTitle(const QString& title,
                                         const std::optional<QString>& caption, QWidget* parent)
    : SectionBox(parent), m_title(new QLabel(title, this)), m_caption(new QLabel(this)) {
    m_outer->setSpacing(8);
    m_outer->insertWidget(0, m_title);
    m_outer->addWidget(m_caption);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_caption->setObjectName(QStringLiteral("sectionCaption"));
    m_caption->setWordWrap(true);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    setCaption(caption);
    applyFonts();
}

QString SectionBoxWithTitle::title() const {
    return m_title->text();
}

void SectionBoxWithTitle::setCaption(const std::optional<QString>& caption) {
    m_caption->setText(caption.value_or(QString()));
    m_caption->setVisible(caption.has_value());
}

std::optional<QString> SectionBoxWithTitle::caption() const {
    if (m_caption->isHidden())
        return std::nullopt;
    return m_caption->text();
}

void SectionBoxWithTitle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        applyFonts();
    SectionBox::changeEvent(event);
}

void SectionBoxWithTitle::applyFonts() {
    m_title->setFont(textStyleFont(TextStyle::headline, font()));
    m_caption->setFont(textStyleFont(TextStyle::caption, font()));
}

} // namespace tavrel
