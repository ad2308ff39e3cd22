#include "inspector/window/paste_context_inspector_view.h"

#include "core/background_work.h"
#include "inspector/paste_context_inspector_model.h"
#include "inspector/window/element_header.h"
#include "inspector/window/fixture_section.h"
#include "inspector/window/inspector_toolbar.h"
#include "inspector/window/paste_preview_section.h"
#include "inspector/window/snapshot_details_section.h"
#include "widgets/empty_state_view.h"
#include "widgets/separator_line.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr QSize contentMinimumSize(520, 480);
constexpr int contentPadding = 12;
constexpr int contentSpacing = 12;

} // namespace

PasteContextInspectorView::PasteContextInspectorView(PasteContextInspectorModel* model,
                                                     const QString& snapshotsFolder,
                                                     ApplicationIcons* applicationIcons,
                                                     QThreadPool& workers, QWidget* parent)
    : QWidget(parent), m_model(model), m_icons(applicationIcons, workers),
      m_toolbar(new InspectorToolbar(*model, this)), m_states(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("pasteContextInspectorView"));
    model->setParent(this);
    setMinimumSize(contentMinimumSize);
    connect(&m_icons, &ApplicationIconCache::iconRead, this,
            &PasteContextInspectorView::showReadIcon);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    column->addWidget(new SeparatorLine(this));
    column->addWidget(m_states, 1);
    m_accessNeeded = accessNeededPage();
    m_noSnapshot = new EmptyStateView(
        QStringLiteral("Click into a text field"), QStringLiteral("cursorarrow.rays"),
        QStringLiteral("Focus any editable field in another app. This window stays on top."));
    m_states->addWidget(m_accessNeeded);
    m_states->addWidget(m_noSnapshot);
    m_states->addWidget(snapshotPage(snapshotsFolder));

    connect(model, &PasteContextInspectorModel::accessibilityTrustedChanged, this,
            &PasteContextInspectorView::showState);
    connect(model, &PasteContextInspectorModel::snapshotChanged, this,
            &PasteContextInspectorView::showSnapshot);
    connect(model, &PasteContextInspectorModel::sampleTextChanged, this,
            &PasteContextInspectorView::showPreview);
    showState();
}

QWidget* PasteContextInspectorView::accessNeededPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("accessNeeded"));
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* emptyState = new EmptyStateView(
        QStringLiteral("Accessibility access needed"), QStringLiteral("lock.shield"),
        QStringLiteral("The inspector reads other apps through the accessibility API."));
    // Its own height only, so the button sits right under the description.
    emptyState->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(emptyState);
    m_grant = new QPushButton(QStringLiteral("Grant access"), page);
    m_grant->setObjectName(QStringLiteral("grantAccess"));
    m_grant->setAccessibleName(QStringLiteral("Grant access"));
    m_grant->setDefault(true);
    column->addWidget(m_grant, 0, Qt::AlignHCenter);
    column->addStretch();
    // The prompt's answer is not used: the model's next poll sees the new trust.
    connect(m_grant, &QPushButton::clicked, this, [this] {
        const AccessibilityPermissionService service = m_model->accessibilityPermissionService();
        runInBackground(
            this, [service] { service.requestTrust(); }, [] {});
    });
    return page;
}

QWidget* PasteContextInspectorView::snapshotPage(const QString& snapshotsFolder) {
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("snapshotContent"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("snapshotStack"));
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(contentPadding, contentPadding, contentPadding, contentPadding);
    stack->setSpacing(contentSpacing);
    m_preview = new PastePreviewSection(*m_model, m_content);
    m_fixture = new FixtureSection(*m_model, snapshotsFolder, m_content);
    m_details = new SnapshotDetailsSection(m_content);
    stack->addWidget(m_preview);
    stack->addWidget(m_fixture);
    stack->addWidget(m_details);
    stack->addStretch();
    m_scroll->setWidget(m_content);
    return m_scroll;
}

PasteContextInspectorView::State PasteContextInspectorView::state() const {
    if (!m_model->isAccessibilityTrusted())
        return State::accessNeeded;
    if (!m_model->snapshot())
        return State::noSnapshot;
    return State::snapshot;
}

void PasteContextInspectorView::showState() {
    switch (state()) {
    case State::accessNeeded:
        m_states->setCurrentWidget(m_accessNeeded);
        return;
    case State::noSnapshot:
        m_states->setCurrentWidget(m_noSnapshot);
        return;
    case State::snapshot:
        m_states->setCurrentWidget(m_scroll);
        return;
    }
}

void PasteContextInspectorView::showSnapshot() {
    if (const std::optional<CursorContextSnapshot>& snapshot = m_model->snapshot()) {
        auto* header = new ElementHeader(*snapshot, m_content);
        auto* stack = static_cast<QVBoxLayout*>(m_content->layout());
        if (m_header)
            delete stack->replaceWidget(m_header, header);
        else
            stack->insertWidget(0, header);
        delete m_header;
        m_header = header;
        showApplicationIcon();
        m_details->showSnapshot(*snapshot);
    }
    showPreview();
    showState();
}

void PasteContextInspectorView::showApplicationIcon() {
    const std::optional<QString>& bundle = m_model->snapshot()->app.bundleIdentifier;
    if (bundle)
        m_header->setApplicationIcon(
            m_icons.icon(*bundle, qRound(ElementHeader::iconSide * devicePixelRatioF())));
}

void PasteContextInspectorView::showReadIcon(const QString& bundleIdentifier, const QImage& icon) {
    if (m_model->snapshot() && m_model->snapshot()->app.bundleIdentifier == bundleIdentifier)
        m_header->setApplicationIcon(icon);
}

void PasteContextInspectorView::showPreview() {
    m_preview->refresh();
    m_fixture->refresh();
}

void PasteContextInspectorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_model->startLiveUpdates();
}

void PasteContextInspectorView::hideEvent(QHideEvent* event) {
    m_model->stopLiveUpdates();
    QWidget::hideEvent(event);
}

void PasteContextInspectorView::changeEvent(QEvent* event) {
    // The snapshot's views take their colours when built: build them again in the new palette.
    if (event->type() == QEvent::PaletteChange && m_model->snapshot())
        showSnapshot();
    QWidget::changeEvent(event);
}

} // namespace tavrel
