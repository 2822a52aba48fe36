#pragma once

#include <QString>

struct sqlite3;

namespace Tavrin {

// One SQLite connection with the program's pragmas and SQL functions. Every database of the
// program is opened through this class so that all connections behave alike and show up in the
// memory report. Failures never throw: operations return false and keep SQLite's own message in
// lastError(), which only open() clears.
class Sqlite
{
public:
    Sqlite() = default;
    ~Sqlite();
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;

    // Opens (creating when missing) the file read-write. An open connection is closed first.
    bool open(const QString &path);
    // Opens an existing file for reading only; a missing file is an error and is not created.
    bool openReadOnly(const QString &path);
    // Safe with statements still alive: the connection goes away with the last of them.
    void close();

    // Runs every statement of the text in order until the first failure.
    bool exec(const QString &sql);
    bool commit();
    bool rollback();

    sqlite3 *handle() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }
    QString lastError() const { return m_lastError; }

    // Heap use and one line per open connection, each line starting with the prefix.
    static QString memoryReport(const QString &linePrefix);
    static int openConnectionCount();

private:
    friend class Stmt;

    bool openWithFlags(const QString &path, int flags);

    sqlite3 *m_db = nullptr;
    QString m_lastError;
};

} // namespace Tavrin
