#include "storage/Stmt.h"

#include "storage/Sqlite.h"

#include <sqlite3.h>

namespace Tavrin {

namespace {

const QString notOpen()
{
    return QStringLiteral("Database not open");
}

} // namespace

Stmt::Stmt(Sqlite &db, const QString &sql) : m_db(db.handle()), m_owner(&db)
{
    if (!m_db) {
        m_error = notOpen();
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) !=
        SQLITE_OK) {
        m_stmt = nullptr;
        recordError();
    }
}

Stmt::~Stmt()
{
    sqlite3_finalize(m_stmt);
}

bool Stmt::bind(int index, qint64 value)
{
    if (!m_stmt) {
        return false;
    }
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK) {
        recordError();
        return false;
    }
    return true;
}

bool Stmt::bind(int index, const QString &value)
{
    if (!m_stmt) {
        return false;
    }
    // A null pointer would bind NULL; an empty string must stay an empty TEXT.
    const QByteArray utf8 = value.toUtf8();
    const char *data = utf8.isEmpty() ? "" : utf8.constData();
    if (sqlite3_bind_text(m_stmt, index, data, int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        recordError();
        return false;
    }
    return true;
}

bool Stmt::bind(int index, const QByteArray &value)
{
    if (!m_stmt) {
        return false;
    }
    const int rc = value.isEmpty() ? sqlite3_bind_zeroblob(m_stmt, index, 0)
                                   : sqlite3_bind_blob(m_stmt, index, value.constData(),
                                                       int(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        recordError();
        return false;
    }
    return true;
}

bool Stmt::bindNull(int index)
{
    if (!m_stmt) {
        return false;
    }
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK) {
        recordError();
        return false;
    }
    return true;
}

bool Stmt::exec()
{
    if (!m_stmt) {
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        recordError();
        return false;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return true;
}

int Stmt::step()
{
    return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE;
}

void Stmt::reset()
{
    if (!m_stmt) {
        return;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

QString Stmt::columnText(int column) const
{
    if (!m_stmt) {
        return {};
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!text) {
        return {};
    }
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArray Stmt::columnBlob(int column) const
{
    if (!m_stmt) {
        return {};
    }
    const void *data = sqlite3_column_blob(m_stmt, column);
    if (!data) {
        return {};
    }
    return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column));
}

qint64 Stmt::columnInt64(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

bool Stmt::columnIsNull(int column) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

void Stmt::recordError()
{
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : notOpen();
    if (m_owner) {
        m_owner->m_lastError = m_error;
    }
}

} // namespace Tavrin
