// Guards the SQL wrapper: errors stay readable and sticky, empty values never turn into NULL,
// every connection is registered once and released even when a statement outlives close().
#include "storage/Sqlite.h"
#include "storage/Stmt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using Tavrin::Sqlite;
using Tavrin::Stmt;

namespace {

// Open descriptors of this process on the given file (Linux).
int openDescriptorsOn(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd :
         fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == canonical) {
            ++count;
        }
    }
    return count;
}

} // namespace

class tst_Sqlite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void openCreatesMissingFileAndRegistersOnce();
    void openFailureLeavesNothingOpen();
    void errorsAreStickyAndNeedAConnection();
    void statementRunsAgainAfterExec();
    void emptyValuesAreNotNull();
    void nullColumnsReadEmpty();
    void octetLength_data();
    void octetLength();
    void closeWithLiveStatementReleasesFile();
    void memoryReport();

private:
    QString dbPath(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void tst_Sqlite::init()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(Sqlite::openConnectionCount(), 0);
}

void tst_Sqlite::openCreatesMissingFileAndRegistersOnce()
{
    const QString path = dbPath(QStringLiteral("new.db"));
    QVERIFY(!QFile::exists(path));
    {
        Sqlite db;
        QVERIFY(db.open(path));
        QVERIFY(QFile::exists(path));
        QVERIFY(db.isOpen());
        QCOMPARE(Sqlite::openConnectionCount(), 1);

        QVERIFY(db.open(dbPath(QStringLiteral("second.db"))));
        QCOMPARE(Sqlite::openConnectionCount(), 1);
        QVERIFY(Sqlite::memoryReport(QString()).contains(QStringLiteral("second.db")));

        Stmt fk(db, QStringLiteral("PRAGMA foreign_keys"));
        QCOMPARE(fk.step(), SQLITE_ROW);
        QCOMPARE(fk.columnInt64(0), 1);
    }
    QCOMPARE(Sqlite::openConnectionCount(), 0);
}

void tst_Sqlite::openFailureLeavesNothingOpen()
{
    Sqlite db;
    QVERIFY(!db.open(dbPath(QStringLiteral("missing/folder/x.db"))));
    QVERIFY(!db.isOpen());
    QVERIFY(!db.lastError().isEmpty());
    QCOMPARE(Sqlite::openConnectionCount(), 0);
}

void tst_Sqlite::errorsAreStickyAndNeedAConnection()
{
    Sqlite db;
    QVERIFY(!db.exec(QStringLiteral("SELECT 1")));
    QCOMPARE(db.lastError(), QStringLiteral("Database not open"));
    QVERIFY(!db.commit());

    Stmt orphan(db, QStringLiteral("SELECT 1"));
    QVERIFY(!orphan.handle());
    QCOMPARE(orphan.error(), QStringLiteral("Database not open"));
    QVERIFY(!orphan.bind(1, qint64(1)));
    QVERIFY(!orphan.exec());
    QVERIFY(orphan.columnText(0).isNull());

    QVERIFY(db.open(dbPath(QStringLiteral("errors.db"))));
    QVERIFY(db.lastError().isEmpty());
    QVERIFY(
        !db.exec(QStringLiteral("CREATE TABLE t (a); SELECT * FROM nowhere; CREATE TABLE u (b)")));
    const QString error = db.lastError();
    QVERIFY(error.contains(QStringLiteral("nowhere")));
    QVERIFY(db.exec(QStringLiteral("SELECT 1")));
    QCOMPARE(db.lastError(), error);
    // Statements before the failure ran; those after it did not.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    QVERIFY(!db.exec(QStringLiteral("INSERT INTO u VALUES (1)")));

    Stmt bad(db, QStringLiteral("SELEC 1"));
    QVERIFY(!bad.handle());
    QVERIFY(!bad.error().isEmpty());
    QCOMPARE(db.lastError(), bad.error());
}

void tst_Sqlite::statementRunsAgainAfterExec()
{
    Sqlite db;
    QVERIFY(db.open(dbPath(QStringLiteral("rerun.db"))));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)")));
    {
        Stmt insert(db, QStringLiteral("INSERT INTO t VALUES (?)"));
        for (qint64 v = 1; v <= 3; ++v) {
            QVERIFY(insert.bind(1, v));
            QVERIFY(insert.exec());
        }
    }
    Stmt select(db, QStringLiteral("SELECT a FROM t WHERE a >= ? ORDER BY a"));
    QVERIFY(select.bind(1, qint64(1)));
    QVERIFY(select.exec()); // rows are discarded, the statement is reset
    QVERIFY(select.bind(1, qint64(2)));
    QCOMPARE(select.step(), SQLITE_ROW);
    QCOMPARE(select.columnInt64(0), 2);
}

void tst_Sqlite::emptyValuesAreNotNull()
{
    Sqlite db;
    QVERIFY(db.open(dbPath(QStringLiteral("empty.db"))));
    QVERIFY(db.exec(
        QStringLiteral("CREATE TABLE t (s TEXT NOT NULL, n TEXT NOT NULL, b BLOB NOT NULL)")));
    {
        Stmt insert(db, QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"));
        QVERIFY(insert.bind(1, QString()));
        QVERIFY(insert.bind(2, QStringLiteral("")));
        QVERIFY(insert.bind(3, QByteArray()));
        QVERIFY2(insert.exec(), qPrintable(insert.error()));
    }
    Stmt types(db, QStringLiteral("SELECT typeof(s), typeof(n), typeof(b), length(b) FROM t"));
    QCOMPARE(types.step(), SQLITE_ROW);
    QCOMPARE(types.columnText(0), QStringLiteral("text"));
    QCOMPARE(types.columnText(1), QStringLiteral("text"));
    QCOMPARE(types.columnText(2), QStringLiteral("blob"));
    QCOMPARE(types.columnInt64(3), 0);
}

void tst_Sqlite::nullColumnsReadEmpty()
{
    Sqlite db;
    QVERIFY(db.open(dbPath(QStringLiteral("null.db"))));
    Stmt stmt(db, QStringLiteral("SELECT NULL, NULL, 'é', x'00ff'"));
    QVERIFY(!stmt.bindNull(1)); // no parameters: a binding failure is recorded
    QVERIFY(!stmt.error().isEmpty());
    QCOMPARE(stmt.step(), SQLITE_ROW);
    QVERIFY(stmt.columnText(0).isNull());
    QVERIFY(stmt.columnBlob(1).isEmpty());
    QVERIFY(stmt.columnIsNull(0));
    QCOMPARE(stmt.columnText(2), QStringLiteral("é"));
    QCOMPARE(stmt.columnBlob(3), QByteArray("\x00\xff", 2));
}

void tst_Sqlite::octetLength_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("ascii") << QStringLiteral("'abc'") << QVariant(3);
    QTest::newRow("two-byte character") << QStringLiteral("'é'") << QVariant(2);
    QTest::newRow("outside the BMP") << QStringLiteral("'\U0001F600'") << QVariant(4);
    QTest::newRow("empty text") << QStringLiteral("''") << QVariant(0);
    QTest::newRow("blob") << QStringLiteral("x'000102'") << QVariant(3);
    QTest::newRow("empty blob") << QStringLiteral("zeroblob(0)") << QVariant(0);
    QTest::newRow("integer as text") << QStringLiteral("1234") << QVariant(4);
    QTest::newRow("null") << QStringLiteral("NULL") << QVariant();
}

void tst_Sqlite::octetLength()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    Sqlite db;
    QVERIFY(db.open(dbPath(QStringLiteral("octets.db"))));
    Stmt stmt(db, QStringLiteral("SELECT octet_length(%1)").arg(expression));
    QVERIFY2(stmt.handle(), qPrintable(stmt.error()));
    QCOMPARE(stmt.step(), SQLITE_ROW);
    if (expected.isValid()) {
        QCOMPARE(stmt.columnInt64(0), expected.toLongLong());
    } else {
        QVERIFY(stmt.columnIsNull(0));
    }
}

void tst_Sqlite::closeWithLiveStatementReleasesFile()
{
    const QString path = dbPath(QStringLiteral("zombie.db"));
    Sqlite db;
    QVERIFY(db.open(path));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1), (2)")));
    {
        Stmt reading(db, QStringLiteral("SELECT a FROM t"));
        QCOMPARE(reading.step(), SQLITE_ROW); // holds a read lock
        db.close();
        QVERIFY(!db.isOpen());
        QCOMPARE(Sqlite::openConnectionCount(), 0);
    }
    QCOMPARE(openDescriptorsOn(path), 0);

    // The lock went with it: another connection may take the file exclusively.
    Sqlite other;
    QVERIFY(other.open(path));
    QVERIFY2(other.exec(QStringLiteral("BEGIN EXCLUSIVE; DELETE FROM t; COMMIT")),
             qPrintable(other.lastError()));
}

void tst_Sqlite::memoryReport()
{
    const QString prefix = QStringLiteral("[mem]");
    const QStringList idle =
        Sqlite::memoryReport(prefix).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(idle.size(), 1);
    QVERIFY(idle.first().startsWith(prefix + QStringLiteral(" sqlite heap ")));
    QVERIFY(idle.first().endsWith(QStringLiteral("MB), 0 open connection(s)")));

    const QString path = dbPath(QStringLiteral("report.db"));
    Sqlite db;
    QVERIFY(db.open(path));
    const QString report = Sqlite::memoryReport(prefix);
    QVERIFY(report.endsWith(QLatin1Char('\n')));
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral(", 1 open connection(s)")));
    static const QRegularExpression connLine(QStringLiteral(
        R"(^\[mem\] sqlite conn page-cache \d+\.\d MB, schema \d+\.\d MB, stmts \d+\.\d MB  (.+)$)"));
    const QRegularExpressionMatch match = connLine.match(lines.at(1));
    QVERIFY2(match.hasMatch(), qPrintable(lines.at(1)));
    QCOMPARE(QFileInfo(match.captured(1)).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
}

QTEST_GUILESS_MAIN(tst_Sqlite)
#include "tst_Sqlite.moc"
