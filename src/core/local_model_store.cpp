#include "core/local_model_store.h"

#include "core/log.h"
#include "core/test_mode.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace tavrel {

namespace {
const Logger log("LocalStore");
}

LocalModelStore::LocalModelStore(std::unique_ptr<SqliteDatabase> database)
    : m_database(std::move(database)) {
    prepareSchema();
}

LocalModelStore& LocalModelStore::shared() {
    static std::once_flag once;
    static std::unique_ptr<LocalModelStore> store;
    std::call_once(once, [] { store = open(defaultPath(), isRunningUnderTests()); });
    return *store;
}

QString LocalModelStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/fr.tavrel.vivazid/LocalStore.sqlite");
}

std::unique_ptr<SqliteDatabase> LocalModelStore::openPersistent(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto database = SqliteDatabase::openFile(path);
    const auto rows = database->query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name='StoreMetadata'"));
    if (!rows.isEmpty()) {
        const auto version =
            database->query(QStringLiteral("SELECT value FROM StoreMetadata WHERE key = ?"),
                            {QStringLiteral("schemaVersion")});
        if (!version.isEmpty() &&
            version.first().first().toString() != QLatin1String(schemaVersion))
            throw SqliteError("the store was written with schema version " +
                              version.first().first().toString().toStdString());
    }
    return database;
}

std::unique_ptr<LocalModelStore> LocalModelStore::open(const QString& path, bool inMemoryOnly) {
    if (inMemoryOnly)
        return std::unique_ptr<LocalModelStore>(
            new LocalModelStore(SqliteDatabase::openInMemory()));
    try {
        return std::unique_ptr<LocalModelStore>(new LocalModelStore(openPersistent(path)));
    } catch (const SqliteError& error) {
        log.fault(QStringLiteral("Couldn't open the local store, falling back to memory: %1")
                      .arg(QString::fromStdString(error.what())));
    }
    return std::unique_ptr<LocalModelStore>(new LocalModelStore(SqliteDatabase::openInMemory()));
}

void LocalModelStore::prepareSchema() {
    m_database->execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS StoreMetadata (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    m_database->execute(
        QStringLiteral("INSERT OR IGNORE INTO StoreMetadata (key, value) VALUES (?, ?)"),
        {QStringLiteral("schemaVersion"), QLatin1String(schemaVersion)});
}

} // namespace tavrel
