#include "inspector/window/inspector_toolbar.h"

#include "inspector/paste_context_inspector_model.h"
#include "inspector/window/inspector_look.h"
#include "inspector/window/single_line_label.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace tavrel {

namespace {

// The Save menu: its main part saves; Down or Alt+Down opens the menu from the keyboard.
class SaveMenuButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Menu) {
            showMenu();
            return;
        }
        QToolButton::keyPressEvent(event);
    }
};

QToolButton* toolButton(QToolButton* button, const QString& objectName, const QString& text) {
    button->setObjectName(objectName);
    button->setText(text);
    button->setAccessibleName(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

InspectorToolbar::InspectorToolbar(PasteContextInspectorModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_live(new QCheckBox(QStringLiteral("Live"), this)),
      m_capture(toolButton(new QToolButton(this), QStringLiteral("captureNow"),
                           QStringLiteral("Capture now"))),
      m_status(new SingleLineLabel(Qt::ElideMiddle, this)),
      m_copy(toolButton(new QToolButton(this), QStringLiteral("copyReport"),
                        QStringLiteral("Copy report"))),
      m_save(toolButton(new SaveMenuButton(this), QStringLiteral("save"), QStringLiteral("Save"))) {
    setObjectName(QStringLiteral("inspectorToolbar"));
    m_live->setObjectName(QStringLiteral("live"));
    m_live->setAccessibleName(QStringLiteral("Live"));
    m_live->setToolTip(
        QStringLiteral("Follow the focused field of other apps. Tavrel's own fields are ignored."));
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* menu = new QMenu(m_save);
    menu->setObjectName(QStringLiteral("saveMenu"));
    m_saveSnapshot = menu->addAction(QStringLiteral("Save snapshot"));
    m_saveSnapshot->setObjectName(QStringLiteral("saveSnapshot"));
    m_revealFolder = menu->addAction(QStringLiteral("Reveal snapshots folder"));
    m_revealFolder->setObjectName(QStringLiteral("revealSnapshotsFolder"));
    m_save->setMenu(menu);
    m_save->setPopupMode(QToolButton::MenuButtonPopup);
    m_save->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(m_live);
    row->addWidget(m_capture);
    row->addStretch(1);
    row->addWidget(m_status, 100);
    row->addWidget(m_copy);
    row->addWidget(m_save);

    connect(m_live, &QCheckBox::toggled, &model, &PasteContextInspectorModel::setLive);
    connect(m_capture, &QToolButton::clicked, &model, &PasteContextInspectorModel::captureNow);
    connect(m_copy, &QToolButton::clicked, &model, &PasteContextInspectorModel::copyReport);
    connect(m_save, &QToolButton::clicked, &model, &PasteContextInspectorModel::saveSnapshot);
    connect(m_saveSnapshot, &QAction::triggered, &model, &PasteContextInspectorModel::saveSnapshot);
    connect(m_revealFolder, &QAction::triggered, &model,
            &PasteContextInspectorModel::revealSnapshotsFolder);
    for (auto changed :
         {&PasteContextInspectorModel::isLiveChanged, &PasteContextInspectorModel::snapshotChanged,
          &PasteContextInspectorModel::statusMessageChanged})
        connect(&model, changed, this, &InspectorToolbar::showModel);
    applyLook();
    showModel();
}

void InspectorToolbar::showModel() {
    m_live->setChecked(m_model.isLive());
    const std::optional<QString>& status = m_model.statusMessage();
    m_status->setFullText(status.value_or(QString()));
    m_status->setVisible(status.has_value());
    const bool hasSnapshot = m_model.snapshot().has_value();
    m_copy->setEnabled(hasSnapshot);
    m_save->setEnabled(hasSnapshot);
    m_saveSnapshot->setEnabled(hasSnapshot);
}

void InspectorToolbar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyLook();
    QWidget::changeEvent(event);
}

void InspectorToolbar::applyLook() {
    const SemanticColors colors(palette());
    const int size = QFontMetrics(font()).height();
    const qreal ratio = devicePixelRatioF();
    m_capture->setIcon(Symbols::pixmap(QStringLiteral("scope"), colors.primary, size, ratio));
    m_copy->setIcon(Symbols::pixmap(QStringLiteral("doc.on.doc"), colors.primary, size, ratio));
    m_save->setIcon(
        Symbols::pixmap(QStringLiteral("square.and.arrow.down"), colors.primary, size, ratio));
    m_live->setFont(textStyleFont(TextStyle::callout, font()));
    m_status->setFont(textStyleFont(TextStyle::caption, font()));
    setTextColor(*m_status, colors.secondary);
}

} // namespace tavrel
