#include "settings/general/shortcut_input.h"

#include "settings/general/shortcut_editor_selection.h"
#include "settings/general/shortcut_recorder.h"
#include "settings/general/shortcut_recording_indicator.h"
#include "shortcuts/shortcut_registration_state.h"
#include "shortcuts/shortcut_store.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr qreal capCornerRadius = 4;
constexpr int areaPadding = 4;

QFont capFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(10 * 4 / 3);
    font.setWeight(QFont::DemiBold);
    return font;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// One key cap, or the "Not set" text when it has no fill.
class KeyCap : public QLabel {
public:
    KeyCap(const QString& text, bool filled, QWidget* parent)
        : QLabel(text, parent), m_filled(filled) {
        setFont(capFont(font()));
        setContentsMargins(4, 3, 4, 3);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_filled) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(roundedRect(rect(), capCornerRadius),
                             withOpacity(SemanticColors(palette()).secondary, 0.18));
        }
        QLabel::paintEvent(event);
    }

private:
    bool m_filled;
};

// The clickable area around the key caps; its fill shows recording and hover.
class KeyCapArea : public QAbstractButton {
public:
    KeyCapArea(const ShortcutRecorder& recorder, QWidget* parent)
        : QAbstractButton(parent), m_recorder(recorder) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SemanticColors colors(palette());
        QColor fill = Qt::transparent;
        QColor outline = Qt::transparent;
        if (m_recorder.isCapturing()) {
            fill = withOpacity(Qt::black, 0.14);
            outline = withOpacity(Qt::black, 0.55);
        } else if (underMouse()) {
            fill = withOpacity(colors.primary, 0.14);
            outline = withOpacity(colors.primary, 0.75);
        }
        const QPainterPath path = roundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25),
                                              capCornerRadius + areaPadding);
        painter.fillPath(path, fill);
        painter.setPen(QPen(outline, 0.5));
        painter.drawPath(path);
        if (hasFocus()) {
            painter.setPen(QPen(colors.accent, 1.5));
            painter.drawPath(
                roundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), capCornerRadius + areaPadding));
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    const ShortcutRecorder& m_recorder;
};

// A small "x" that switches the row's shortcut off.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    void setDimmed(bool dimmed) {
        m_dimmed = dimmed;
        update();
    }

    QSize sizeHint() const override { return QSize(9 * 4 / 3 + 8, 9 * 4 / 3 + 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const SemanticColors colors(palette());
        painter.setOpacity(m_dimmed ? 0.45 : 1.0);
        painter.setPen(QPen(underMouse() ? colors.primary : colors.secondary, 1.6, Qt::SolidLine,
                            Qt::RoundCap));
        const QRectF cross = QRectF(rect()).adjusted(6, 6, -6, -6);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        if (hasFocus()) {
            painter.setOpacity(1);
            painter.setPen(QPen(colors.accent, 1.5));
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    bool m_dimmed = false;
};

} // namespace

QString refusedShortcutText(const Shortcut& refused) {
    return QObject::tr("%1 could not be registered. Another program may be using it; choose "
                       "another shortcut.")
        .arg(refused.displaySymbols().join(QLatin1Char('+')));
}

ShortcutInput::ShortcutInput(const QString& label, ShortcutStore& store,
                             ShortcutEditorSelection& selection,
                             std::shared_ptr<ShortcutCaptureCount> captures,
                             const ShortcutRegistrationState& registration, QWidget* parent)
    : QWidget(parent), m_label(label), m_store(&store), m_selection(&selection),
      m_registration(&registration),
      m_recorder(std::make_unique<ShortcutRecorder>(store, std::move(captures))) {
    setObjectName(QStringLiteral("shortcutInput.") + store.key());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    row->addWidget(caption);
    row->addStretch();

    m_keyCapArea = new KeyCapArea(*m_recorder, this);
    m_keyCapArea->setObjectName(QStringLiteral("shortcutKeys.") + store.key());
    caption->setBuddy(m_keyCapArea);
    auto* area = new QHBoxLayout(m_keyCapArea);
    area->setContentsMargins(areaPadding, areaPadding, areaPadding, areaPadding);
    area->setSpacing(6);
    m_indicator = new ShortcutRecordingIndicator(m_keyCapArea);
    m_indicator->hide();
    area->addWidget(m_indicator);
    m_caps = new QHBoxLayout;
    m_caps->setSpacing(3);
    area->addLayout(m_caps);
    row->addWidget(m_keyCapArea);

    m_clearButton = new ClearButton(this);
    m_clearButton->setObjectName(QStringLiteral("shortcutClear.") + store.key());
    m_clearButton->setAccessibleName(tr("Clear"));
    m_clearButton->setAccessibleDescription(label);
    m_clearButton->setToolTip(tr("Clear"));
    row->addWidget(m_clearButton);

    m_problemRow = new QWidget(this);
    m_problemRow->setObjectName(QStringLiteral("shortcutProblem.") + store.key());
    auto* problem = new QHBoxLayout(m_problemRow);
    problem->setContentsMargins(0, 0, 0, 0);
    problem->setSpacing(6);
    const QFont callout = textStyleFont(TextStyle::callout, font());
    auto* icon = new QLabel(m_problemRow);
    icon->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.triangle"),
                                    SemanticColors::orange(), QFontMetrics(callout).height(),
                                    devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);
    problem->addWidget(icon);
    m_problemText = new QLabel(m_problemRow);
    m_problemText->setObjectName(QStringLiteral("shortcutProblemText.") + store.key());
    m_problemText->setTextFormat(Qt::PlainText);
    m_problemText->setWordWrap(true);
    m_problemText->setFont(callout);
    problem->addWidget(m_problemText, 1);
    column->addWidget(m_problemRow);

    connect(m_keyCapArea, &QAbstractButton::clicked, this, &ShortcutInput::beginEditing);
    connect(m_clearButton, &QAbstractButton::clicked, this, &ShortcutInput::clear);
    connect(m_selection, &ShortcutEditorSelection::activeEditorIDChanged, this,
            &ShortcutInput::activeEditorChanged);
    connect(m_recorder.get(), &ShortcutRecorder::capturingChanged, this,
            &ShortcutInput::capturingChanged);
    connect(m_recorder.get(), &ShortcutRecorder::shortcutChanged, this,
            &ShortcutInput::showShortcut);
    connect(m_registration, &ShortcutRegistrationState::changed, this,
            &ShortcutInput::showRegistration);
    showShortcut();
    showRegistration();
}

ShortcutInput::~ShortcutInput() {
    // The recorder cancels a running capture as it goes; this row is no longer there to follow.
    m_recorder->disconnect(this);
}

QStringList ShortcutInput::keyCapTexts() const {
    const auto& shortcut = m_recorder->shortcut();
    return shortcut ? shortcut->displaySymbols() : QStringList{tr("Not set")};
}

QString ShortcutInput::registrationProblem() const {
    return m_problemRow->isHidden() ? QString() : m_problemText->text();
}

void ShortcutInput::beginEditing() {
    m_selection->setActiveEditorID(m_store->key());
}

void ShortcutInput::clear() {
    m_selection->setActiveEditorID(std::nullopt);
    m_recorder->clear();
}

void ShortcutInput::hideEvent(QHideEvent* event) {
    if (m_recorder->isCapturing())
        m_recorder->cancelCapture();
    QWidget::hideEvent(event);
}

void ShortcutInput::activeEditorChanged() {
    const bool isThisRow = m_selection->activeEditorID() == m_store->key();
    if (isThisRow && !m_recorder->isCapturing())
        m_recorder->startCapture();
    else if (!isThisRow && m_recorder->isCapturing())
        m_recorder->cancelCapture();
}

void ShortcutInput::capturingChanged() {
    m_indicator->setVisible(m_recorder->isCapturing());
    m_keyCapArea->update();
    if (!m_recorder->isCapturing() && m_selection->activeEditorID() == m_store->key())
        m_selection->setActiveEditorID(std::nullopt);
}

void ShortcutInput::showShortcut() {
    while (QLayoutItem* item = m_caps->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool isSet = m_recorder->shortcut().has_value();
    const QStringList texts = keyCapTexts();
    for (const QString& text : texts)
        m_caps->addWidget(new KeyCap(text, isSet, m_keyCapArea));
    m_keyCapArea->setAccessibleName(texts.join(QLatin1Char('+')));
    static_cast<ClearButton*>(m_clearButton)->setDimmed(!isSet);
    m_keyCapArea->updateGeometry();
}

// The refusal is read with the key caps too, for a screen reader that reaches them by Tab.
void ShortcutInput::showRegistration() {
    const auto refused = m_registration->refusedShortcut(*m_store);
    const QString text = refused ? refusedShortcutText(*refused) : QString();
    m_problemText->setText(text);
    m_problemText->setAccessibleName(text);
    m_problemRow->setHidden(text.isEmpty());
    m_keyCapArea->setAccessibleDescription(text.isEmpty() ? m_label
                                                          : m_label + QStringLiteral(". ") + text);
}

} // namespace tavrel
