#include "insertion/context_paste_history.h"

#include "core/local_model_store.h"
#include "core/log.h"
#include "core/step_span.h"

#include <QVariant>

namespace tavrel {

namespace {

const Logger log("ContextPasteHistory");

const QString columns = QStringLiteral(
    "id, key, bundleIdentifier, appName, website, goodPastes, partialPastes, unreadPastes, "
    "lastQualityRaw, lastPasteAt");

std::optional<QString> optionalText(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

QVariant nullable(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

ContextPasteApp fromRow(const QVariantList& row) {
    ContextPasteApp app;
    app.id = row.value(0).toLongLong();
    app.key = row.value(1).toString();
    app.bundleIdentifier = optionalText(row.value(2));
    app.appName = row.value(3).toString();
    app.website = optionalText(row.value(4));
    app.goodPastes = row.value(5).toLongLong();
    app.partialPastes = row.value(6).toLongLong();
    app.unreadPastes = row.value(7).toLongLong();
    app.lastQualityRaw = row.value(8).toString();
    app.lastPasteAt = QDateTime::fromMSecsSinceEpoch(row.value(9).toLongLong(), Qt::UTC);
    return app;
}

} // namespace

ContextPasteHistory::ContextPasteHistory(SqliteDatabase& database, Now now)
    : m_database(&database), m_now(std::move(now)) {
    prepareTable(database);
}

ContextPasteHistory ContextPasteHistory::standard() {
    return ContextPasteHistory(LocalModelStore::shared().database());
}

void ContextPasteHistory::prepareTable(SqliteDatabase& database) {
    try {
        database.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ContextPasteApp ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL, bundleIdentifier TEXT, "
            "appName TEXT NOT NULL, website TEXT, goodPastes INTEGER NOT NULL DEFAULT 0, "
            "partialPastes INTEGER NOT NULL DEFAULT 0, unreadPastes INTEGER NOT NULL DEFAULT 0, "
            "lastQualityRaw TEXT NOT NULL, lastPasteAt INTEGER NOT NULL)"));
    } catch (const SqliteError& error) {
        log.error(QStringLiteral("Couldn't prepare the paste history: %1")
                      .arg(QString::fromStdString(error.what())));
    }
}

std::optional<ContextPasteApp> ContextPasteHistory::fetch(const QString& key) const {
    try {
        const auto rows = m_database->query(
            QStringLiteral("SELECT %1 FROM ContextPasteApp WHERE key = ? ORDER BY id").arg(columns),
            {key});
        if (!rows.isEmpty())
            return fromRow(rows.first());
    } catch (const SqliteError&) {
        // An unreadable store counts as holding no record for the place.
    }
    return std::nullopt;
}

void ContextPasteHistory::recordPaste(const CursorContextReport& report) {
    const StepSpan span(log, QStringLiteral("history write"));
    std::optional<ContextPasteApp> app = fetch(report.place.historyKey());
    if (app) {
        app->record(report.quality, m_now());
        app->appName = report.place.appName;
    } else {
        app = ContextPasteApp::forPlace(report.place, report.quality, m_now());
        app->record(report.quality, m_now());
    }
    try {
        save(*app);
    } catch (const SqliteError& error) {
        log.error(QStringLiteral("Couldn't save the paste history: %1")
                      .arg(QString::fromStdString(error.what())));
        return;
    }
    Q_EMIT ContextPasteHistoryChanges::shared().historyChanged();
}

void ContextPasteHistory::save(const ContextPasteApp& app) {
    const QVariantList values = {app.key,
                                 nullable(app.bundleIdentifier),
                                 app.appName,
                                 nullable(app.website),
                                 app.goodPastes,
                                 app.partialPastes,
                                 app.unreadPastes,
                                 app.lastQualityRaw,
                                 app.lastPasteAt.toMSecsSinceEpoch()};
    if (app.id == 0) {
        m_database->execute(
            QStringLiteral("INSERT INTO ContextPasteApp (key, bundleIdentifier, appName, website, "
                           "goodPastes, partialPastes, unreadPastes, lastQualityRaw, lastPasteAt) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
        return;
    }
    m_database->execute(
        QStringLiteral("UPDATE ContextPasteApp SET key = ?, bundleIdentifier = ?, appName = ?, "
                       "website = ?, goodPastes = ?, partialPastes = ?, unreadPastes = ?, "
                       "lastQualityRaw = ?, lastPasteAt = ? WHERE id = ?"),
        values + QVariantList{app.id});
}

QList<ContextPasteApp> ContextPasteHistory::apps() const {
    QList<ContextPasteApp> apps;
    try {
        const auto rows = m_database->query(
            QStringLiteral("SELECT %1 FROM ContextPasteApp ORDER BY lastPasteAt DESC, id")
                .arg(columns));
        for (const QVariantList& row : rows)
            apps.append(fromRow(row));
    } catch (const SqliteError&) {
        // Nothing to list.
    }
    return apps;
}

void ContextPasteHistory::clearHistory(SqliteDatabase& database) {
    prepareTable(database);
    try {
        database.execute(QStringLiteral("DELETE FROM ContextPasteApp"));
    } catch (const SqliteError& error) {
        log.error(QStringLiteral("Couldn't clear the paste history: %1")
                      .arg(QString::fromStdString(error.what())));
        return;
    }
    Q_EMIT ContextPasteHistoryChanges::shared().historyChanged();
}

ContextPasteHistoryChanges& ContextPasteHistoryChanges::shared() {
    static ContextPasteHistoryChanges changes;
    return changes;
}

} // namespace tavrel
