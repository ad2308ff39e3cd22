#include "settings/model/model_picker.h"

#include "settings/model/model_logo.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int popoverWidth = 320;

void setForeground(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QPixmap symbol(const QWidget* widget, const QString& name, const QColor& color) {
    return Symbols::pixmap(name, color, widget->fontMetrics().height(),
                           widget->devicePixelRatioF());
}

} // namespace

ModelSubtitle::ModelSubtitle(TranscriptionProvider model, bool isMissingKey, QWidget* parent)
    : QWidget(parent), m_provider(new QLabel(this)),
      m_missingKey(new QLabel(QStringLiteral("· No API key"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_provider);
    row->addWidget(m_missingKey);
    row->addStretch();
    m_provider->setObjectName(QStringLiteral("modelSubtitleProvider"));
    m_missingKey->setObjectName(QStringLiteral("modelSubtitleMissingKey"));
    applyLook();
    setModel(model, isMissingKey);
}

void ModelSubtitle::setModel(TranscriptionProvider model, bool isMissingKey) {
    m_provider->setText(displayName(apiKeyProvider(model)));
    m_missingKey->setVisible(isMissingKey);
}

bool ModelSubtitle::showsMissingKey() const {
    return !m_missingKey->isHidden();
}

void ModelSubtitle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        applyLook();
    QWidget::changeEvent(event);
}

void ModelSubtitle::applyLook() {
    const QFont caption = textStyleFont(TextStyle::caption, font());
    m_provider->setFont(caption);
    m_missingKey->setFont(caption);
    setForeground(m_provider, SemanticColors(palette()).secondary);
    setForeground(m_missingKey, SemanticColors::orange());
}

ModelLabel::ModelLabel(TranscriptionProvider model, bool isMissingKey, Size size, QWidget* parent)
    : QWidget(parent), m_size(size) {
    auto* text = new QWidget(this);
    auto* lines = new QVBoxLayout(text);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(size == Size::large ? 2 : 1);
    m_name = new QLabel(text);
    m_name->setObjectName(QStringLiteral("modelName"));
    m_subtitle = new ModelSubtitle(model, isMissingKey, text);
    lines->addWidget(m_name);
    lines->addWidget(m_subtitle);
    const int spacing = size == Size::large ? 12 : 10;
    m_logoBeside = new LogoBeside(apiKeyProvider(model), spacing, text, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_logoBeside);
    applyFonts();
    setModel(model, isMissingKey);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ModelLabel::setModel(TranscriptionProvider model, bool isMissingKey) {
    m_name->setText(displayName(model));
    m_subtitle->setModel(model, isMissingKey);
    m_logoBeside->logo()->setProvider(apiKeyProvider(model));
}

QString ModelLabel::name() const {
    return m_name->text();
}

void ModelLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        applyFonts();
    QWidget::changeEvent(event);
}

void ModelLabel::applyFonts() {
    m_name->setFont(m_size == Size::large
                        ? textStyleFont(TextStyle::title3, font(), QFont::DemiBold)
                        : textStyleFont(TextStyle::body, font(), QFont::Medium));
}

ModelRow::ModelRow(TranscriptionProvider model, bool isSelected, bool isMissingKey, QWidget* parent)
    : QAbstractButton(parent), m_model(model), m_isSelected(isSelected),
      m_label(new ModelLabel(model, isMissingKey, ModelLabel::Size::row, this)),
      m_check(new QLabel(this)) {
    setObjectName(QStringLiteral("modelRow_") + rawValue(model));
    setText(displayName(model));
    setAccessibleName(displayName(model));
    setAccessibleDescription(displayName(apiKeyProvider(model)) +
                             (isMissingKey ? QStringLiteral(" · No API key") : QString()));
    setCheckable(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    row->addWidget(m_label);
    row->addStretch();
    row->addWidget(m_check);
    m_check->setObjectName(QStringLiteral("modelRowCheckmark"));
    m_check->setPixmap(symbol(this, QStringLiteral("checkmark"), SemanticColors(palette()).accent));
    m_check->setVisible(isSelected);
}

QSize ModelRow::sizeHint() const {
    return layout()->sizeHint();
}

void ModelRow::setHovered(bool hovered) {
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    update();
}

void ModelRow::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void ModelRow::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void ModelRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // The arrows walk the list like Tab and Shift+Tab.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ModelRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    const SemanticColors colors(palette());
    // Keyboard focus shades the row like the pointer, so the keyboard path shows where it is.
    if (m_isHovered || hasFocus())
        painter.fillPath(shape, withOpacity(colors.secondary, 0.15));
}

ModelListPopover::ModelListPopover(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("modelListPopover"));
    setAccessibleName(QStringLiteral("Transcription models"));
    setFixedWidth(popoverWidth);
    auto* list = new QVBoxLayout(this);
    list->setContentsMargins(6, 6, 6, 6);
    list->setSpacing(2);
}

void ModelListPopover::fill(TranscriptionProvider selection,
                            const QSet<APIKeyProvider>& providersMissingKey) {
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const TranscriptionProvider model : allTranscriptionProviders) {
        auto* row = new ModelRow(model, model == selection,
                                 providersMissingKey.contains(apiKeyProvider(model)), this);
        connect(row, &ModelRow::clicked, this, [this, model] { Q_EMIT rowClicked(model); });
        layout()->addWidget(row);
        m_rows.append(row);
    }
    adjustSize();
}

void ModelListPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(QPen(withOpacity(SemanticColors::gray(), 0.35), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void ModelListPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT hidden();
}

ModelPicker::ModelPicker(TranscriptionProvider selection,
                         const QSet<APIKeyProvider>& providersMissingKey, QWidget* parent)
    : QAbstractButton(parent), m_selection(selection), m_providersMissingKey(providersMissingKey),
      m_label(new ModelLabel(selection, false, ModelLabel::Size::large, this)),
      m_chevron(new QLabel(this)), m_popover(new ModelListPopover(this)) {
    setObjectName(QStringLiteral("modelPicker"));
    setToolTip(QStringLiteral("Change the transcription model"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(m_label);
    row->addStretch();
    row->addWidget(m_chevron);
    m_chevron->setPixmap(symbol(this, QStringLiteral("chevron.up.chevron.down"),
                                SemanticColors(palette()).secondary));
    connect(this, &QAbstractButton::clicked, this, [this] { setPresented(!m_isPresented); });
    connect(m_popover, &ModelListPopover::rowClicked, this, &ModelPicker::rowClicked);
    // A click outside the list closes it like any other way of dismissing it.
    connect(m_popover, &ModelListPopover::hidden, this, [this] { setPresented(false); });
    refreshLabel();
}

void ModelPicker::setSelection(TranscriptionProvider selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    refreshLabel();
}

void ModelPicker::setProvidersMissingKey(const QSet<APIKeyProvider>& providers) {
    if (providers == m_providersMissingKey)
        return;
    m_providersMissingKey = providers;
    refreshLabel();
}

void ModelPicker::setPresented(bool presented) {
    if (presented == m_isPresented)
        return;
    m_isPresented = presented;
    if (presented) {
        m_popover->fill(m_selection, m_providersMissingKey);
        m_popover->move(mapToGlobal(QPoint(0, height())));
        m_popover->show();
        for (ModelRow* row : m_popover->rows())
            if (row->isSelected())
                row->setFocus();
    } else {
        m_popover->hide();
    }
    update();
    Q_EMIT presentedChanged(presented);
}

void ModelPicker::refreshLabel() {
    const bool missing = m_providersMissingKey.contains(apiKeyProvider(m_selection));
    m_label->setModel(m_selection, missing);
    setText(displayName(m_selection));
    setAccessibleName(displayName(m_selection));
    setAccessibleDescription(displayName(apiKeyProvider(m_selection)) +
                             (missing ? QStringLiteral(" · No API key") : QString()));
    if (m_isPresented)
        m_popover->fill(m_selection, m_providersMissingKey);
}

void ModelPicker::rowClicked(TranscriptionProvider model) {
    setPresented(false);
    if (model != m_selection)
        Q_EMIT picked(model);
}

QSize ModelPicker::sizeHint() const {
    return layout()->sizeHint();
}

void ModelPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ModelPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SemanticColors colors(palette());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, withOpacity(colors.quaternary, m_isPresented ? 0.45 : 0.25));
    const QColor border = m_isPresented || hasFocus() ? withOpacity(colors.accent, 0.6)
                                                      : withOpacity(SemanticColors::gray(), 0.2);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
}

} // namespace tavrel
