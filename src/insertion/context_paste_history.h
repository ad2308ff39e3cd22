#pragma once

#include "core/sqlite_database.h"
#include "insertion/context_paste_app.h"
#include "insertion/context_paste_recording.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>

namespace tavrel {

// The paste-quality records in the local model store: one per place, counted at every paste
// made with smart paste formatting on. Main thread only.
class ContextPasteHistory final : public ContextPasteRecording {
public:
    using Now = std::function<QDateTime()>;

    // Creates the records' table when the store has none yet.
    explicit ContextPasteHistory(SqliteDatabase& database,
                                 Now now = &QDateTime::currentDateTimeUtc);
    // Over the shared local model store.
    static ContextPasteHistory standard();

    void recordPaste(const CursorContextReport& report) override;

    // Every record, the most recent paste first; empty when they cannot be read.
    QList<ContextPasteApp> apps() const;
    // Deletes every record.
    static void clearHistory(SqliteDatabase& database);

private:
    static void prepareTable(SqliteDatabase& database);
    std::optional<ContextPasteApp> fetch(const QString& key) const;
    void save(const ContextPasteApp& app);

    SqliteDatabase* m_database;
    Now m_now;
};

// Tells views that list the records that they changed.
class ContextPasteHistoryChanges : public QObject {
    Q_OBJECT

public:
    static ContextPasteHistoryChanges& shared();

Q_SIGNALS:
    void historyChanged();
};

} // namespace tavrel
