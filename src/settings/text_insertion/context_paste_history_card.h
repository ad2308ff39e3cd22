#pragma once

#include "insertion/context_paste_app.h"
#include "widgets/application_icon_cache.h"
#include "widgets/section_box.h"

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QThreadPool;

namespace tavrel {

class ApplicationIcons;
class ContextPasteAppRow;
class SqliteDatabase;

// The "Apps" card: every place pasted into with smart paste on, the most recent first, and a
// button that clears them. It follows the history while shown; the store and the icons are read
// off the main thread.
class ContextPasteHistoryCard : public SectionBoxWithTitle {
    Q_OBJECT

public:
    using Store = std::function<SqliteDatabase&()>;

    // An empty store holds no history; without icons every row shows our own stand-in. The
    // store and the icons are read on workers, whose owner outlives the card and them.
    ContextPasteHistoryCard(Store store, ApplicationIcons* icons, QThreadPool& workers,
                            QWidget* parent = nullptr);

    // Nothing until the first read of the store has answered.
    const std::optional<QList<ContextPasteApp>>& apps() const { return m_apps; }
    QList<ContextPasteAppRow*> rows() const;
    int dividerCount() const;
    QLabel* emptyText() const { return m_emptyText; }
    QPushButton* clearButton() const { return m_clear; }

    static QString emptyStateText();

Q_SIGNALS:
    // The rows show what the store held at the last read.
    void historyShown();

private:
    void reload();
    void showApps(const QList<ContextPasteApp>& apps);
    void clearHistory();
    void applyIcon(ContextPasteAppRow* row);
    void showReadIcon(const QString& bundleIdentifier, const QImage& icon);

    Store m_store;
    // Not the card's: it goes at once, and what a worker answers afterwards is dropped.
    QThreadPool& m_workers;
    int m_generation = 0;
    std::optional<QList<ContextPasteApp>> m_apps;
    ApplicationIconCache m_icons;
    QWidget* m_rows;
    QLabel* m_emptyText;
    QWidget* m_clearRow;
    QPushButton* m_clear;
};

} // namespace tavrel
