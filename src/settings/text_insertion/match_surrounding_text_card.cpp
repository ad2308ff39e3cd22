#include "settings/text_insertion/match_surrounding_text_card.h"

#include "core/settings_store.h"
#include "insertion/smart_paste_hint.h"
#include "platform/motion_preference.h"
#include "settings/text_insertion/context_paste_animation.h"
#include "settings/text_insertion/smart_paste_hint_row.h"
#include "widgets/separator_line.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString smartPasteKey = QStringLiteral("experimental.smartPasteFormatting");
const char* const leavingProperty = "tavrelLeaving";
constexpr int hintChangeMs = 200;

} // namespace

MatchSurroundingTextCard::MatchSurroundingTextCard(SettingsStore& userDefaults, Clock& clock,
                                                   const MotionPreference& motion,
                                                   std::function<void()> openInspector,
                                                   QWidget* parent)
    : SectionBoxWithTitle(tr("Match surrounding text"),
                          tr("Reads what sits before the cursor through accessibility. Heuristic, "
                             "so it gets abbreviations and quotes wrong sometimes."),
                          parent),
      m_userDefaults(userDefaults), m_motion(motion),
      m_animation(new ContextPasteAnimation(clock, motion, this)),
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
    showHints(false);
    // Toggled, not clicked: a screen reader's "Toggle" action checks the box without a click.
    connect(m_toggle, &QCheckBox::toggled, this,
            [this](bool on) { m_userDefaults.setValue(smartPasteKey, on); });
    connect(&m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == smartPasteKey)
            showToggle();
        // The toggle shows and hides the rows at once; a change of the hints themselves
        // animates.
        if (key == smartPasteKey)
            showHints(false);
        else if (key == SmartPasteHint::hintsKey() || key == SmartPasteHint::dismissedKey())
            showHints(true);
    });
}

QList<SmartPasteHintRow*> MatchSurroundingTextCard::hintRows() const {
    QList<SmartPasteHintRow*> rows;
    for (SmartPasteHintRow* row :
         m_hints->findChildren<SmartPasteHintRow*>(Qt::FindDirectChildrenOnly)) {
        if (!row->property(leavingProperty).toBool())
            rows.append(row);
    }
    return rows;
}

void MatchSurroundingTextCard::showToggle() {
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(m_userDefaults.boolValue(smartPasteKey, true));
}

void MatchSurroundingTextCard::showHints(bool animated) {
    const bool on = m_userDefaults.boolValue(smartPasteKey, true);
    const QList<SmartPasteHint> hints =
        on ? SmartPasteHint::visibleHints(m_userDefaults.data(SmartPasteHint::hintsKey()),
                                          m_userDefaults.data(SmartPasteHint::dismissedKey()))
           : QList<SmartPasteHint>();
    animated = animated && !m_motion.prefersReducedMotion();
    QHash<QString, SmartPasteHintRow*> kept;
    for (SmartPasteHintRow* row : hintRows()) {
        if (hints.contains(row->hint()))
            kept.insert(row->hint().id(), row);
        else
            removeRow(row, animated);
    }
    auto* layout = static_cast<QVBoxLayout*>(m_hints->layout());
    QWidget* previous = nullptr;
    for (const SmartPasteHint& hint : hints) {
        SmartPasteHintRow* row = kept.value(hint.id());
        if (!row) {
            row = new SmartPasteHintRow(
                hint, [this, hint] { SmartPasteHint::dismiss(hint, m_userDefaults); }, m_hints);
            layout->insertWidget(previous ? layout->indexOf(previous) + 1 : 0, row);
            if (animated)
                growRow(row);
        }
        previous = row;
    }
    if (!hints.isEmpty() || !animated)
        m_hints->setVisible(!hints.isEmpty());
}

void MatchSurroundingTextCard::removeRow(SmartPasteHintRow* row, bool animated) {
    // A row's own dismiss button may be what changed the list: the row goes once it returned.
    row->setProperty(leavingProperty, true);
    row->setEnabled(false);
    if (!animated) {
        row->hide();
        row->deleteLater();
        return;
    }
    auto* collapse = new QPropertyAnimation(row, "maximumHeight", row);
    collapse->setDuration(hintChangeMs);
    collapse->setEasingCurve(QEasingCurve::InOutQuad);
    collapse->setStartValue(row->height());
    collapse->setEndValue(0);
    connect(collapse, &QPropertyAnimation::finished, this, [this, row] {
        row->hide();
        row->deleteLater();
        if (hintRows().isEmpty())
            m_hints->hide();
    });
    collapse->start();
}

void MatchSurroundingTextCard::growRow(SmartPasteHintRow* row) {
    const int width = m_hints->width() > 0 ? m_hints->width() : row->sizeHint().width();
    const int height =
        row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    row->setMaximumHeight(0);
    auto* grow = new QPropertyAnimation(row, "maximumHeight", row);
    grow->setDuration(hintChangeMs);
    grow->setEasingCurve(QEasingCurve::InOutQuad);
    grow->setStartValue(0);
    grow->setEndValue(height);
    connect(grow, &QPropertyAnimation::finished, row,
            [row] { row->setMaximumHeight(QWIDGETSIZE_MAX); });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tavrel
