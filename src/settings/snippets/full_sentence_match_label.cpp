#include "settings/snippets/full_sentence_match_label.h"

#include "widgets/capsule_badge.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int tooltipWidth = 420;
constexpr int tooltipPadding = 14;
constexpr int symbolSpacing = 4;

struct UseCase {
    QString title;
    QString badge;
    QColor badgeColor;
    QString primaryLine;
    QString secondaryLine;
    QString secondaryIcon;
};

QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A line with a leading symbol, in the caption font.
QWidget* iconLine(const QString& symbol, const QString& text, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(symbolSpacing);
    const QFont font = textStyleFont(TextStyle::caption, parent->font());
    auto* icon = new QLabel(line);
    const int size = QFontMetrics(font).height();
    icon->setPixmap(Symbols::pixmap(symbol, parent->palette().color(QPalette::WindowText), size,
                                    parent->devicePixelRatioF()));
    row->addWidget(icon);
    row->addWidget(textLabel(text, font, line), 1);
    return line;
}

CapsuleBadge* useCaseBadge(const QString& text, const QColor& color, QWidget* parent) {
    auto* badge =
        new CapsuleBadge(text, {.color = color, .fillOpacity = 0.16, .strokeOpacity = 0.4}, parent);
    badge->setFont(textStyleFont(TextStyle::caption, parent->font(), QFont::DemiBold));
    badge->setContentsMargins(8, 2, 8, 2);
    return badge;
}

// One use case of the explainer: title and badge, then what full match does with it.
class FullSentenceUseCaseCard : public QFrame {
public:
    FullSentenceUseCaseCard(const UseCase& useCase, QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("fullSentenceUseCaseCard"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(8);
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        heading->addWidget(textLabel(
            useCase.title, textStyleFont(TextStyle::subheadline, font(), QFont::DemiBold), this));
        heading->addWidget(useCaseBadge(useCase.badge, useCase.badgeColor, this));
        heading->addStretch();
        column->addLayout(heading);
        column->addWidget(
            iconLine(QStringLiteral("checkmark.circle.fill"), useCase.primaryLine, this));
        column->addWidget(iconLine(useCase.secondaryIcon, useCase.secondaryLine, this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, withOpacity(SemanticColors(palette()).secondary, 0.08));
    }
};

} // namespace

FullSentenceMatchTooltipView::FullSentenceMatchTooltipView(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("fullSentenceMatchTooltip"));
    setAccessibleName(QStringLiteral("When to enable full sentence match"));
    setFixedWidth(tooltipWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(tooltipPadding, tooltipPadding, tooltipPadding, tooltipPadding);
    column->setSpacing(12);
    column->addWidget(textLabel(QStringLiteral("When to enable full sentence match"),
                                textStyleFont(TextStyle::headline, font()), this));
    QLabel* explanation =
        textLabel(QStringLiteral("Use full match for replacement where the text to replace is "
                                 "the entire sentence you dictated"),
                  textStyleFont(TextStyle::subheadline, font()), this);
    QPalette secondary = explanation->palette();
    secondary.setColor(QPalette::WindowText, SemanticColors(palette()).secondary);
    explanation->setPalette(secondary);
    column->addWidget(explanation);
    const UseCase address{QStringLiteral("Use case: \"address\""),
                          QStringLiteral("ON"),
                          SemanticColors::green(),
                          QStringLiteral("\"address\" -> \"123 rue du blé\""),
                          QStringLiteral("\"What's your address ?\" -> \"What's your address ?\""),
                          QStringLiteral("xmark.circle")};
    const UseCase signature{
        QStringLiteral("Use case: \"pro signature\""),
        QStringLiteral("OFF"),
        SemanticColors::orange(),
        QStringLiteral("\"pro signature\" -> \"Noe Varlet, Dev\""),
        QStringLiteral("\"... regards, pro signature\" -> \"... regards, Noe Varlet, Dev\""),
        QStringLiteral("checkmark.circle")};
    column->addWidget(new FullSentenceUseCaseCard(address, this));
    column->addWidget(new FullSentenceUseCaseCard(signature, this));
}

FullSentenceMatchLabel::FullSentenceMatchLabel(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("fullSentenceMatchLabel"));
    setText(QStringLiteral("Full match"));
    setAccessibleName(text());
    setAccessibleDescription(QStringLiteral("Explains when to enable full sentence match"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &FullSentenceMatchLabel::presentTooltip);
}

bool FullSentenceMatchLabel::isTooltipPresented() const {
    return m_popover && m_popover->isVisible();
}

QSize FullSentenceMatchLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(4 + metrics.horizontalAdvance(text()) + symbolSpacing + metrics.height() + 4,
                 metrics.height() + 4);
}

void FullSentenceMatchLabel::paintEvent(QPaintEvent*) {
    const SemanticColors colors(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_isHovered || hasFocus()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(shape, withOpacity(colors.accent, 0.08));
    }
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    painter.setPen(colors.primary);
    painter.drawText(QRect(4, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    const int size = metrics.height();
    painter.drawPixmap(4 + textWidth + symbolSpacing, (height() - size) / 2,
                       Symbols::pixmap(QStringLiteral("info.circle"),
                                       m_isHovered ? colors.accent : colors.secondary, size,
                                       devicePixelRatioF()));
}

void FullSentenceMatchLabel::enterEvent(QEnterEvent* event) {
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FullSentenceMatchLabel::leaveEvent(QEvent* event) {
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FullSentenceMatchLabel::presentTooltip() {
    if (!m_popover) {
        auto* popover = new QFrame(this, Qt::Popup);
        popover->setObjectName(QStringLiteral("fullSentenceMatchPopover"));
        popover->setFrameShape(QFrame::StyledPanel);
        popover->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(popover);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new FullSentenceMatchTooltipView(popover));
        m_popover = popover;
    }
    m_popover->adjustSize();
    // Below the label, the arrow side facing it.
    m_popover->move(mapToGlobal(QPoint(0, height() + 4)));
    m_popover->show();
}

} // namespace tavrel
