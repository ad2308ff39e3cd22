#include "settings/match_surrounding_text_card.h"

#include "core/settings_store.h"
#include "insertion/smart_paste_hint.h"
#include "settings/context_paste_animation.h"
#include "settings/separator_line.h"
#include "settings/smart_paste_hint_row.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString smartPasteKey = QStringLiteral("experimental.smartPasteFormatting");

} // namespace

MatchSurroundingTextCard::MatchSurroundingTextCard(SettingsStore& userDefaults, Clock& clock,
                                                   const MotionPreference& motion,
                                                   std::function<void()> openInspector,
                                                   QWidget* parent)
    : SectionBoxWithTitle(tr("Match surrounding text"),
                          tr("Reads what sits before the cursor through accessibility. Heuristic, "
                             "so it gets abbreviations and quotes wrong sometimes."),
                          parent),
      m_userDefaults(userDefaults), m_animation(new ContextPasteAnimation(clock, motion, this)),
      m_toggle(new QCheckBox(tr("Match surrounding text when pasting"), this)),
      m_inspect(new QPushButton(QStringLiteral("Inspect\u2026"), this)),
      m_hints(new QWidget(this)) {
    setObjectName(QStringLiteral("matchSurroundingTextCard"));
    // The pieces are spaced like the card's title and caption.
    contentLayout()->setSpacing(8);

    m_toggle->setObjectName(QStringLiteral("smartPasteToggle"));
    m_toggle->setAccessibleName(m_toggle->text());
    m_inspect->setObjectName(QStringLiteral("inspectButton"));
    m_inspect->setAccessibleName(m_inspect->text());
    m_inspect->setToolTip(tr("See what accessibility exposes in other apps and what pasting "
                             "would produce there."));
    // Without an inspector in this build the button would promise a window that never comes.
    m_inspect->setEnabled(bool(openInspector));
    connect(m_inspect, &QPushButton::clicked, this, [open = std::move(openInspector)] {
        if (open)
            open();
    });

    m_hints->setObjectName(QStringLiteral("smartPasteHints"));
    auto* hintLayout = new QVBoxLayout(m_hints);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(8);

    contentLayout()->addWidget(m_animation);
    contentLayout()->addWidget(new SeparatorLine(this));
    auto* row = new QHBoxLayout;
    row->addWidget(m_toggle);
    row->addStretch();
    row->addWidget(m_inspect);
    contentLayout()->addLayout(row);
    contentLayout()->addWidget(m_hints);

    showToggle();
    showHints();
    // Toggled, not clicked: a screen reader's "Toggle" action checks the box without a click.
    connect(m_toggle, &QCheckBox::toggled, this,
            [this](bool on) { m_userDefaults.setValue(smartPasteKey, on); });
    connect(&m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == smartPasteKey)
            showToggle();
        if (key == smartPasteKey || key == SmartPasteHint::hintsKey() ||
            key == SmartPasteHint::dismissedKey())
            showHints();
    });
}

QList<SmartPasteHintRow*> MatchSurroundingTextCard::hintRows() const {
    return m_hints->findChildren<SmartPasteHintRow*>(Qt::FindDirectChildrenOnly);
}

void MatchSurroundingTextCard::showToggle() {
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(m_userDefaults.boolValue(smartPasteKey, true));
}

void MatchSurroundingTextCard::showHints() {
    const bool on = m_userDefaults.boolValue(smartPasteKey, true);
    const QList<SmartPasteHint> hints =
        on ? SmartPasteHint::visibleHints(m_userDefaults.data(SmartPasteHint::hintsKey()),
                                          m_userDefaults.data(SmartPasteHint::dismissedKey()))
           : QList<SmartPasteHint>();
    QList<SmartPasteHint> shown;
    for (const SmartPasteHintRow* row : hintRows())
        shown.append(row->hint());
    if (shown == hints)
        return;
    // A row's own dismiss button may be what changed the list: let it return first.
    for (SmartPasteHintRow* row : hintRows()) {
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    for (const SmartPasteHint& hint : hints) {
        m_hints->layout()->addWidget(new SmartPasteHintRow(
            hint, [this, hint] { SmartPasteHint::dismiss(hint, m_userDefaults); }, m_hints));
    }
    m_hints->setVisible(!hints.isEmpty());
}

} // namespace tavrel
