#include "settings/sounds/sound_option_row.h"

#include "feedback/cue_preview_playing.h"
#include "widgets/capsule_badge.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"
#include "widgets/widget_accessibility.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int markSize = 16;
constexpr int previewIconSize = 10;

QString titleOf(SoundEffectKind kind) {
    switch (kind) {
    case SoundEffectKind::none:
        return QStringLiteral("None");
    case SoundEffectKind::pure:
        return QStringLiteral("Pure");
    case SoundEffectKind::duet:
        return QStringLiteral("Duet");
    case SoundEffectKind::bell:
        return QStringLiteral("Bell");
    case SoundEffectKind::warm:
        return QStringLiteral("Warm");
    }
    return {};
}

QString descriptionOf(SoundEffectKind kind) {
    switch (kind) {
    case SoundEffectKind::none:
        return QStringLiteral("Silent. No sound when recording starts or stops.");
    case SoundEffectKind::pure:
        return QStringLiteral("A single soft sine tone. The most minimal option.");
    case SoundEffectKind::duet:
        return QStringLiteral("Two notes, a quick perfect-fifth interval. Discreet and musical.");
    case SoundEffectKind::bell:
        return QStringLiteral("A gentle bell-like ping with natural decay.");
    case SoundEffectKind::warm:
        return QStringLiteral("A lower, woodier triangle tone. Almost felt rather than heard.");
    }
    return {};
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// A radio item, checked while its kind is the chosen one; pressing it chooses the kind the way a
// click does (the stock radio action would only flip the mark).
class SoundOptionRowAccessible : public PressableAccessibleWidget {
public:
    explicit SoundOptionRowAccessible(SoundOptionRow* row)
        : PressableAccessibleWidget(row, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = PressableAccessibleWidget::state();
        state.checkable = true;
        state.checked = row()->isSelected();
        return state;
    }

    void doAction(const QString& action) override {
        if (action == toggleAction())
            press();
        else
            PressableAccessibleWidget::doAction(action);
    }

protected:
    void press() override { row()->click(); }

private:
    SoundOptionRow* row() const { return static_cast<SoundOptionRow*>(widget()); }
};

} // namespace

SoundOptionRow::SoundOptionRow(SoundEffectKind kind, CuePreviewPlaying& previews, QWidget* parent)
    : QRadioButton(parent), m_kind(kind), m_previews(previews), m_mark(new QLabel(this)),
      m_title(new QLabel(titleOf(kind), this)),
      m_description(new QLabel(descriptionOf(kind), this)) {
    installAccessibleFactory<SoundOptionRow, SoundOptionRowAccessible>();
    const QString raw = rawValue(kind);
    setObjectName(QStringLiteral("soundOption_") + raw);
    setAccessibleName(title() + QStringLiteral(", ") + description());
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    m_mark->setFixedSize(markSize, markSize);
    m_description->setWordWrap(true);
    m_description->setObjectName(QStringLiteral("soundDescription"));
    m_title->setObjectName(QStringLiteral("soundTitle"));

    auto* row = new QHBoxLayout(this);
    // Room at the sides for the focus ring.
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(12);
    auto* markColumn = new QVBoxLayout;
    markColumn->setContentsMargins(0, 2, 0, 0);
    markColumn->addWidget(m_mark);
    markColumn->addStretch();
    row->addLayout(markColumn);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    titleLine->addWidget(m_title);
    if (kind == SoundEffectKind::duet) {
        m_badge = new CapsuleBadge(QStringLiteral("Default"), {}, this);
        m_badge->setObjectName(QStringLiteral("defaultBadge"));
        m_badge->setContentsMargins(6, 2, 6, 2);
        titleLine->addWidget(m_badge);
    }
    titleLine->addStretch();
    texts->addLayout(titleLine);
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    row->addSpacing(8);

    if (kind != SoundEffectKind::none) {
        m_start = makePreviewButton(QStringLiteral("Start"), QStringLiteral("startPreview_") + raw);
        m_stop = makePreviewButton(QStringLiteral("Stop"), QStringLiteral("stopPreview_") + raw);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        buttons->addWidget(m_start);
        buttons->addWidget(m_stop);
        row->addLayout(buttons);
        row->setAlignment(buttons, Qt::AlignVCenter);
        connect(m_start, &QPushButton::clicked, this, &SoundOptionRow::playStartPreview);
        connect(m_stop, &QPushButton::clicked, this, &SoundOptionRow::playStopPreview);
    }
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT selectRequested(m_kind); });
    applyLook();
}

void SoundOptionRow::setSelected(bool selected) {
    if (selected == isChecked())
        return;
    setChecked(selected);
    applyLook();
}

QString SoundOptionRow::title() const {
    return m_title->text();
}

QString SoundOptionRow::description() const {
    return m_description->text();
}

bool SoundOptionRow::hasDefaultBadge() const {
    return m_badge != nullptr;
}

void SoundOptionRow::playStartPreview() {
    m_previews.play(startResourceName(m_kind));
}

void SoundOptionRow::playStopPreview() {
    m_previews.play(stopResourceName(m_kind));
}

QSize SoundOptionRow::sizeHint() const {
    return layout()->totalSizeHint();
}

QSize SoundOptionRow::minimumSizeHint() const {
    return layout()->totalMinimumSize();
}

// The whole row is the hit area, not only the radio mark.
bool SoundOptionRow::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

// A click asks the tab to choose the kind; the mark follows the stored setting, not the click.
void SoundOptionRow::nextCheckState() {}

void SoundOptionRow::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(SemanticColors(palette()).accent, 0.8), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

void SoundOptionRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyLook();
    QRadioButton::changeEvent(event);
}

QPushButton* SoundOptionRow::makePreviewButton(const QString& text, const QString& objectName) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setAccessibleDescription(text + QStringLiteral(" cue of ") + title());
    button->setFocusPolicy(Qt::StrongFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setIconSize(QSize(previewIconSize, previewIconSize));
    return button;
}

void SoundOptionRow::applyLook() {
    const SemanticColors colors(palette());
    const qreal ratio = devicePixelRatioF();
    m_mark->setPixmap(Symbols::pixmap(
        isChecked() ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
        isChecked() ? colors.accent : colors.secondary, markSize, ratio));
    m_title->setFont(textStyleFont(TextStyle::headline, font()));
    m_description->setFont(textStyleFont(TextStyle::subheadline, font()));
    setTextColor(m_description, colors.secondary);
    if (m_badge) {
        m_badge->setFont(textStyleFont(TextStyle::caption, font(), QFont::DemiBold));
        setTextColor(m_badge, colors.secondary);
        m_badge->setLook({.color = colors.secondary, .fillOpacity = 0.15});
    }
    const QColor buttonText = palette().color(QPalette::ButtonText);
    if (m_start) {
        const QFont small = textStyleFont(TextStyle::subheadline, font());
        m_start->setFont(small);
        m_stop->setFont(small);
        m_start->setIcon(
            Symbols::pixmap(QStringLiteral("play.fill"), buttonText, previewIconSize, ratio));
        m_stop->setIcon(
            Symbols::pixmap(QStringLiteral("stop.fill"), buttonText, previewIconSize, ratio));
    }
    update();
}

} // namespace tavrel
