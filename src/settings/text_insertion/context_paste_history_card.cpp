#include "settings/text_insertion/context_paste_history_card.h"

#include "core/background_work.h"
#include "insertion/context_paste_history.h"
#include "settings/text_insertion/context_paste_app_row.h"
#include "widgets/separator_line.h"
#include "widgets/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

ContextPasteHistoryCard::ContextPasteHistoryCard(Store store, ApplicationIcons* icons,
                                                 QThreadPool& workers, QWidget* parent)
    : SectionBoxWithTitle(tr("Apps"),
                          tr("Where you dictated with this on, and how much of the text around "
                             "the cursor could be read there. Kept on this computer only."),
                          parent),
      m_store(std::move(store)), m_workers(workers), m_icons(icons, workers),
      m_rows(new QWidget(this)), m_emptyText(new QLabel(emptyStateText(), this)),
      m_clearRow(new QWidget(this)), m_clear(new QPushButton(tr("Clear History"), m_clearRow)) {
    setObjectName(QStringLiteral("appsCard"));
    contentLayout()->setSpacing(8);

    auto* rowLayout = new QVBoxLayout(m_rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
    m_rows->setObjectName(QStringLiteral("appRows"));

    m_emptyText->setObjectName(QStringLiteral("appsEmptyText"));
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);

    m_clear->setObjectName(QStringLiteral("clearHistoryButton"));
    m_clear->setAccessibleName(m_clear->text());
    // The small control size.
    m_clear->setFont(textStyleFont(TextStyle::subheadline, font()));
    auto* clearLayout = new QHBoxLayout(m_clearRow);
    clearLayout->setContentsMargins(0, 0, 0, 0);
    clearLayout->addStretch();
    clearLayout->addWidget(m_clear);

    contentLayout()->addWidget(m_emptyText);
    contentLayout()->addWidget(m_rows);
    contentLayout()->addWidget(m_clearRow);
    // Nothing is said about the history before it has been read.
    m_emptyText->hide();
    m_rows->hide();
    m_clearRow->hide();

    connect(&m_icons, &ApplicationIconCache::iconRead, this,
            &ContextPasteHistoryCard::showReadIcon);
    connect(m_clear, &QPushButton::clicked, this, &ContextPasteHistoryCard::clearHistory);
    connect(&ContextPasteHistoryChanges::shared(), &ContextPasteHistoryChanges::historyChanged,
            this, &ContextPasteHistoryCard::reload);
    reload();
}

QString ContextPasteHistoryCard::emptyStateText() {
    return tr("Vivazid into an app with this on, and it shows up here.");
}

QList<ContextPasteAppRow*> ContextPasteHistoryCard::rows() const {
    return m_rows->findChildren<ContextPasteAppRow*>(Qt::FindDirectChildrenOnly);
}

int ContextPasteHistoryCard::dividerCount() const {
    return int(m_rows->findChildren<SeparatorLine*>(Qt::FindDirectChildrenOnly).size());
}

void ContextPasteHistoryCard::reload() {
    // Reads may answer out of order: only the latest one is shown.
    const int generation = ++m_generation;
    runOnPool(
        m_workers, this,
        [store = m_store] {
            return store ? ContextPasteHistory(store()).apps() : QList<ContextPasteApp>();
        },
        [this, generation](QList<ContextPasteApp> apps) {
            if (generation == m_generation)
                showApps(apps);
        });
}

void ContextPasteHistoryCard::showApps(const QList<ContextPasteApp>& apps) {
    m_apps = apps;
    QLayout* layout = m_rows->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < apps.size(); ++i) {
        if (i > 0)
            layout->addWidget(new SeparatorLine(m_rows));
        auto* row = new ContextPasteAppRow(apps[i], m_rows);
        layout->addWidget(row);
        applyIcon(row);
    }
    m_emptyText->setVisible(apps.isEmpty());
    m_rows->setVisible(!apps.isEmpty());
    m_clearRow->setVisible(!apps.isEmpty());
    Q_EMIT historyShown();
}

void ContextPasteHistoryCard::applyIcon(ContextPasteAppRow* row) {
    const std::optional<QString>& bundle = row->app().bundleIdentifier;
    if (!bundle)
        return;
    const QImage icon =
        m_icons.icon(*bundle, qRound(ContextPasteAppRow::iconSide * devicePixelRatioF()));
    if (!icon.isNull())
        row->setIcon(icon);
}

void ContextPasteHistoryCard::showReadIcon(const QString& bundleIdentifier, const QImage& icon) {
    for (ContextPasteAppRow* row : rows()) {
        if (row->app().bundleIdentifier == bundleIdentifier)
            row->setIcon(icon);
    }
}

void ContextPasteHistoryCard::clearHistory() {
    runOnPool(
        m_workers, this,
        [store = m_store] {
            if (store)
                ContextPasteHistory::clearHistory(store());
        },
        [this] { reload(); });
}

} // namespace tavrel
