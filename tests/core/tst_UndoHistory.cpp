// A commit keeps at most the depth limit of undo steps, dropping the oldest; steps read back
// from a file are kept however many there are; a replay moves the newest step's twin onto the
// other stack, and replaying an empty stack changes nothing.
#include "core/Document.h"
#include "core/Transaction.h"
#include "core/UndoHistory.h"

#include <QTest>

using namespace Tavrin;

class tst_UndoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void depthRule_data();
    void depthRule();
    void replayMovesBetweenStacks();
};

namespace {

QStringList stepNames(int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i) {
        names.append(QStringLiteral("step %1").arg(i));
    }
    return names;
}

} // namespace

void tst_UndoHistory::depthRule_data()
{
    QTest::addColumn<bool>("committed");
    QTest::addColumn<int>("pushed");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("commits within the limit") << true << 50 << stepNames(1, 50);
    QTest::newRow("commits past it drop the oldest") << true << 53 << stepNames(4, 53);
    QTest::newRow("saved steps are all kept") << false << 53 << stepNames(1, 53);
}

void tst_UndoHistory::depthRule()
{
    QFETCH(bool, committed);
    QFETCH(int, pushed);
    QFETCH(QStringList, kept);

    Document document;
    UndoHistory history(document);
    QCOMPARE(history.depthLimit(), 50);
    for (const QString &name : stepNames(1, pushed)) {
        auto step = std::make_unique<Transaction>(name);
        if (committed) {
            history.pushCommitted(std::move(step));
        } else {
            history.pushSaved(UndoHistory::Direction::Undo, std::move(step));
        }
    }
    QCOMPARE(history.undoNames(), kept);
    QVERIFY(history.redoNames().isEmpty());
}

void tst_UndoHistory::replayMovesBetweenStacks()
{
    Document document;
    UndoHistory history(document);
    QCOMPARE(history.replay(UndoHistory::Direction::Redo), QString());
    history.pushCommitted(std::make_unique<Transaction>(QStringLiteral("a")));
    history.pushCommitted(std::make_unique<Transaction>(QStringLiteral("b")));

    QCOMPARE(history.replay(UndoHistory::Direction::Undo), QStringLiteral("b"));
    QCOMPARE(history.undoNames(), QStringList({"a"}));
    QCOMPARE(history.redoNames(), QStringList({"b"}));

    QCOMPARE(history.replay(UndoHistory::Direction::Redo), QStringLiteral("b"));
    QCOMPARE(history.undoNames(), QStringList({"a", "b"}));
    QVERIFY(history.isEmpty(UndoHistory::Direction::Redo));
}

QTEST_GUILESS_MAIN(tst_UndoHistory)
#include "tst_UndoHistory.moc"
