#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace Tavrin {

class Sqlite;

// One prepared statement of a Sqlite connection, made, bound, run and dropped inside one
// operation. Outside values always reach SQL through bind(), never through the SQL text.
// Failures are kept as error() and copied into the owner's lastError().
class Stmt
{
public:
    Stmt(Sqlite &db, const QString &sql);
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    // Parameters are numbered from 1. Empty text and bytes bind empty values, never NULL.
    bool bind(int index, qint64 value);
    bool bind(int index, const QString &value);
    bool bind(int index, const QByteArray &value);
    bool bindNull(int index);

    // Steps once, discarding any row; on success resets and unbinds for the next run.
    bool exec();
    // One sqlite3_step for reading rows; SQLITE_MISUSE without a statement.
    int step();
    void reset();

    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;
    qint64 columnInt64(int column) const;
    bool columnIsNull(int column) const;

    void recordError();

    sqlite3_stmt *handle() const { return m_stmt; }
    QString error() const { return m_error; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    Sqlite *m_owner = nullptr;
    QString m_error;
};

} // namespace Tavrin
