#include "settings/text_insertion/smart_paste_hint_row.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int padding = 10;
constexpr qreal cornerRadius = 8;

} // namespace

SmartPasteHintRow::SmartPasteHintRow(const SmartPasteHint& hint, std::function<void()> dismiss,
                                     QWidget* parent)
    : QWidget(parent), m_hint(hint), m_symbol(new QLabel(this)),
      m_title(new QLabel(titleFor(hint), this)), m_explanation(new QLabel(explanation(), this)),
      m_dismiss(new QToolButton(this)) {
    setObjectName(QStringLiteral("smartPasteHintRow"));
    m_title->setObjectName(QStringLiteral("smartPasteHintTitle"));
    m_explanation->setObjectName(QStringLiteral("smartPasteHintExplanation"));
    m_explanation->setWordWrap(true);
    m_explanation->setForegroundRole(QPalette::PlaceholderText);
    m_explanation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    m_dismiss->setObjectName(QStringLiteral("dismissHintButton"));
    m_dismiss->setAutoRaise(true);
    m_dismiss->setToolTip(tr("Don't show again"));
    m_dismiss->setAccessibleName(m_dismiss->toolTip());
    m_dismiss->setAccessibleDescription(m_title->text());
    m_dismiss->setFocusPolicy(Qt::StrongFocus);
    connect(m_dismiss, &QToolButton::clicked, this, [dismiss = std::move(dismiss)] {
        if (dismiss)
            dismiss();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignTop);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_explanation);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(m_dismiss, 0, Qt::AlignTop);
    applyLook();
}

QString SmartPasteHintRow::title() const {
    return m_title->text();
}

QString SmartPasteHintRow::titleFor(const SmartPasteHint& hint) {
    return tr("Turn on screen reader mode in ") + hint.place;
}

QString SmartPasteHintRow::explanation() {
    return tr("The code editor there only shares the character before the cursor, so the "
              "surrounding text is partly guessed. Press Ctrl+Shift+P and run "
              "\"Toggle Screen Reader Accessibility Mode\".");
}

void SmartPasteHintRow::applyLook() {
    m_title->setFont(textStyleFont(TextStyle::callout, font(), QFont::DemiBold));
    const QFont caption = textStyleFont(TextStyle::caption, font());
    m_explanation->setFont(caption);
    const int side = QFontMetrics(m_title->font()).height();
    m_symbol->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.triangle"),
                                        SemanticColors::orange(), side, devicePixelRatioF()));
    const int xmarkSide = QFontMetrics(font()).height() - 2;
    m_dismiss->setIconSize(QSize(xmarkSide, xmarkSide));
    m_dismiss->setIcon(
        QIcon(Symbols::pixmap(QStringLiteral("xmark"), SemanticColors(palette()).secondary,
                              xmarkSide, devicePixelRatioF())));
}

void SmartPasteHintRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        applyLook();
    QWidget::changeEvent(event);
}

void SmartPasteHintRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, withOpacity(SemanticColors::orange(), 0.08));
    painter.setPen(QPen(withOpacity(SemanticColors::orange(), 0.35), 1));
    painter.drawPath(shape);
}

} // namespace tavrel
