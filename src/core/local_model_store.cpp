#include "core/local_model_store.h"

#include "core/log.h"
#include "core/test_mode.h"
#include "core/user_only_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

namespace tavrel {

namespace {

const Logger log("LocalStore");

// Beside the store, named with the moment it was found corrupt: "LocalStore.corrupt-<date>.sqlite".
QString asidePath(const QString& path) {
    const QFileInfo info(path);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss"));
    const QString base =
        info.dir().filePath(info.completeBaseName() + QStringLiteral(".corrupt-") + stamp);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    QString candidate = base + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + "-" + QString::number(n) + suffix;
    return candidate;
}

// Moves the store and its journal files aside; false when the store itself could not be moved.
bool moveAside(const QString& path, const QString& aside) {
    if (!QFile::rename(path, aside))
        return false;
    for (const char* companion : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(path + companion))
            QFile::rename(path + companion, aside + companion);
    return true;
}

} // namespace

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
    // The store names the places the user pasted into. Its file is made before SQLite opens
    // it, which gives its journal the same mode.
    makeUserOnlyFolder(QFileInfo(path).absolutePath());
    makeUserOnlyFile(path);
    auto database = SqliteDatabase::openFile(path);
    database->verifyIntegrity();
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
        if (error.isCorruption())
            return replaceCorrupt(path, error);
        logFallback(error);
    }
    return std::unique_ptr<LocalModelStore>(new LocalModelStore(SqliteDatabase::openInMemory()));
}

// A corrupt store would fail every later save: keep it for inspection under another name and
// start afresh, so the history works again from now on.
std::unique_ptr<LocalModelStore> LocalModelStore::replaceCorrupt(const QString& path,
                                                                 const SqliteError& corruption) {
    const QString aside = asidePath(path);
    try {
        if (!moveAside(path, aside))
            throw SqliteError(corruption.what() + std::string(", and it could not be moved aside"));
        auto store = std::unique_ptr<LocalModelStore>(new LocalModelStore(openPersistent(path)));
        log.fault(QStringLiteral("The local store was corrupt (%1); moved it to %2 and started a "
                                 "fresh one")
                      .arg(QString::fromStdString(corruption.what()), aside));
        return store;
    } catch (const SqliteError& error) {
        logFallback(error);
    }
    return std::unique_ptr<LocalModelStore>(new LocalModelStore(SqliteDatabase::openInMemory()));
}

void LocalModelStore::logFallback(const SqliteError& error) {
    log.fault(QStringLiteral("Couldn't open the local store, falling back to memory: %1")
                  .arg(QString::fromStdString(error.what())));
}

void LocalModelStore::prepareSchema() {
    m_database->execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS StoreMetadata (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    m_database->execute(
        QStringLiteral("INSERT OR IGNORE INTO StoreMetadata (key, value) VALUES (?, ?)"),
        {QStringLiteral("schemaVersion"), QLatin1String(schemaVersion)});
}

} // namespace tavrel
