#pragma once

#include "core/sqlite_database.h"

#include <QString>
#include <memory>

namespace tavrel {

// The one persistent container of paste-quality records: an SQLite file under the user's data
// folder, kept in memory under tests, and in memory after a failure to open the file.
class LocalModelStore {
public:
    static constexpr const char* schemaVersion = "1.0.0";

    // The process's container, opened once on first use from any thread.
    static LocalModelStore& shared();
    // Opens the store at path (or in memory), user-only in a user-only folder. A corrupt file is
    // moved aside, named with the date, and a fresh store takes its place; any other failure
    // falls back to memory. Either way with one fault line.
    static std::unique_ptr<LocalModelStore> open(const QString& path, bool inMemoryOnly);
    static QString defaultPath();

    SqliteDatabase& database() { return *m_database; }
    bool isInMemory() const { return m_database->isInMemory(); }

private:
    explicit LocalModelStore(std::unique_ptr<SqliteDatabase> database);
    static std::unique_ptr<SqliteDatabase> openPersistent(const QString& path);
    static std::unique_ptr<LocalModelStore> replaceCorrupt(const QString& path,
                                                           const SqliteError& corruption);
    static void logFallback(const SqliteError& error);
    void prepareSchema();

    std::unique_ptr<SqliteDatabase> m_database;
};

} // namespace tavrel
