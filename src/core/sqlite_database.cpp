#include "core/sqlite_database.h"

#include <sqlite3.h>

namespace tavrel {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::unique_ptr<SqliteDatabase> openWith(const QByteArray& name, int flags, bool inMemory,
                                         auto make) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                       : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        throw SqliteError(message.toStdString(), rc);
    }
    sqlite3_busy_timeout(handle, 2000);
    return make(handle, inMemory);
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
            sqlite3_column_bytes(statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return {};
    }
}

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::openFile(const QString& path) {
    auto db = openWith(path.toUtf8(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false,
                       [](sqlite3* h, bool m) {
                           return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(h, m));
                       });
    // Opening is lazy in SQLite: touch the file now so a bad one fails here.
    db->query(QStringLiteral("PRAGMA schema_version"));
    return db;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openInMemory() {
    return openWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true,
                    [](sqlite3* h, bool m) {
                        return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(h, m));
                    });
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(m_handle);
}

bool SqliteError::isCorruption() const {
    const int primary = m_code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void SqliteDatabase::fail(const QString& what) const {
    throw SqliteError(
        (what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_handle))).toStdString(),
        sqlite3_extended_errcode(m_handle));
}

void SqliteDatabase::verifyIntegrity() {
    const auto rows = query(QStringLiteral("PRAGMA quick_check"));
    if (rows.size() == 1 && rows.first().value(0).toString() == QLatin1String("ok"))
        return;
    const QString first = rows.isEmpty() ? QString() : rows.first().value(0).toString();
    throw SqliteError("integrity check failed: " + first.toStdString(), SQLITE_CORRUPT);
}

sqlite3_stmt* SqliteDatabase::prepare(const QString& sql, const QVariantList& parameters) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_handle, text.constData(), static_cast<int>(text.size()), &raw,
                           nullptr) != SQLITE_OK)
        fail(QStringLiteral("prepare"));
    Statement statement(raw);
    for (int i = 0; i < parameters.size(); ++i) {
        const QVariant& value = parameters.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(raw, index);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(raw, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(raw, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(raw, index, bytes.constData(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(raw, index, utf8.constData(), static_cast<int>(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            fail(QStringLiteral("bind"));
    }
    return statement.release();
}

void SqliteDatabase::execute(const QString& sql, const QVariantList& parameters) {
    Statement statement(prepare(sql, parameters));
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("execute"));
}

QList<QVariantList> SqliteDatabase::query(const QString& sql, const QVariantList& parameters) {
    Statement statement(prepare(sql, parameters));
    QList<QVariantList> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        QVariantList row;
        const int columns = sqlite3_column_count(statement.get());
        for (int c = 0; c < columns; ++c)
            row << columnValue(statement.get(), c);
        rows << row;
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("query"));
    return rows;
}

} // namespace tavrel
