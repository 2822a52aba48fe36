#include "storage/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace Tavrin {

namespace {

std::vector<sqlite3 *> &openConnections()
{
    static std::vector<sqlite3 *> list;
    return list;
}

std::mutex &openConnectionsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Byte length of a text or blob (numbers measured as their text), NULL for NULL. The library
// queries rely on it and the SQLite shipped here predates the built-in one.
void octetLengthFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, sqlite3_value_bytes(argv[0]));
}

QString toMiB(sqlite3_int64 bytes)
{
    return QString::number(double(bytes) / 1048576.0, 'f', 1);
}

} // namespace

Sqlite::~Sqlite()
{
    close();
}

bool Sqlite::open(const QString &path)
{
    return openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Sqlite::openReadOnly(const QString &path)
{
    return openWithFlags(path, SQLITE_OPEN_READONLY);
}

bool Sqlite::openWithFlags(const QString &path, int flags)
{
    close();
    m_lastError.clear();

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_lastError = db ? QString::fromUtf8(sqlite3_errmsg(db))
                         : QStringLiteral("sqlite3_open_v2 failed (rc=%1)").arg(rc);
        if (db) {
            sqlite3_close(db);
        }
        return false;
    }
    m_db = db;

    if (sqlite3_create_function_v2(m_db, "octet_length", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   &octetLengthFunction, nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    if (!exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
        return false;
    }
    // Memory tuning only; a refusal leaves its text behind but the connection is usable.
    exec(QStringLiteral("PRAGMA mmap_size = 2147483648"));
    exec(QStringLiteral("PRAGMA cache_size = -65536"));

    std::lock_guard<std::mutex> lock(openConnectionsMutex());
    openConnections().push_back(m_db);
    return true;
}

void Sqlite::close()
{
    if (!m_db) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(openConnectionsMutex());
        auto &list = openConnections();
        list.erase(std::remove(list.begin(), list.end(), m_db), list.end());
    }
    // A statement that is still alive keeps the connection as a zombie until it is finalized,
    // instead of the connection (and its file lock) staying open for good.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool Sqlite::exec(const QString &sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("Database not open");
        return false;
    }
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        m_lastError =
            message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool Sqlite::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

bool Sqlite::rollback()
{
    return exec(QStringLiteral("ROLLBACK"));
}

QString Sqlite::memoryReport(const QString &linePrefix)
{
    std::lock_guard<std::mutex> lock(openConnectionsMutex());
    const auto &list = openConnections();
    QString report = linePrefix %
                     QStringLiteral(" sqlite heap %1 MB (highwater %2 MB), %3 open connection(s)")
                         .arg(toMiB(sqlite3_memory_used()), toMiB(sqlite3_memory_highwater(0)),
                              QString::number(list.size())) %
                     QLatin1Char('\n');
    for (sqlite3 *db : list) {
        int current = 0;
        int highwater = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &current, &highwater, 0);
        const int cache = current;
        sqlite3_db_status(db, SQLITE_DBSTATUS_SCHEMA_USED, &current, &highwater, 0);
        const int schema = current;
        sqlite3_db_status(db, SQLITE_DBSTATUS_STMT_USED, &current, &highwater, 0);
        const int stmts = current;
        const char *file = sqlite3_db_filename(db, "main");
        const QString fileName =
            (file && *file) ? QString::fromUtf8(file) : QStringLiteral("(memory)");
        report += linePrefix %
                  QStringLiteral(" sqlite conn page-cache %1 MB, schema %2 MB, stmts %3 MB  %4")
                      .arg(toMiB(cache), toMiB(schema), toMiB(stmts), fileName) %
                  QLatin1Char('\n');
    }
    return report;
}

int Sqlite::openConnectionCount()
{
    std::lock_guard<std::mutex> lock(openConnectionsMutex());
    return int(openConnections().size());
}

} // namespace Tavrin
