#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace tavrel {

class SqliteError : public std::runtime_error {
public:
    // code: SQLite's result code, 0 when the failure is not SQLite's own.
    explicit SqliteError(const std::string& message, int code = 0)
        : std::runtime_error(message), m_code(code) {}

    int code() const { return m_code; }
    // The file's contents are damaged or are not a database at all.
    bool isCorruption() const;

private:
    int m_code;
};

// One SQLite connection. Values always go in through bound parameters, never into SQL text.
class SqliteDatabase {
public:
    // Throws SqliteError when the file cannot be opened or is not a database.
    static std::unique_ptr<SqliteDatabase> openFile(const QString& path);
    static std::unique_ptr<SqliteDatabase> openInMemory();

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool isInMemory() const { return m_inMemory; }

    // Runs one statement with its parameters bound in order; throws SqliteError.
    void execute(const QString& sql, const QVariantList& parameters = {});
    // Rows of a query, each a list of column values (integers, reals, texts, blobs or null).
    QList<QVariantList> query(const QString& sql, const QVariantList& parameters = {});
    // Reads every page of the file; throws a corruption SqliteError when any is damaged.
    void verifyIntegrity();

private:
    SqliteDatabase(sqlite3* handle, bool inMemory) : m_handle(handle), m_inMemory(inMemory) {}
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& parameters);
    [[noreturn]] void fail(const QString& what) const;

    sqlite3* m_handle;
    bool m_inMemory;
};

} // namespace tavrel
