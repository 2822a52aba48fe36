// The loader's after-load hooks run per stage in registration order, a hook added again under
// its name replaces the first in its place, and a stage reports a change when any hook does.
#include "core/AfterLoadHooks.h"

#include <QTest>

using namespace Tavrin;

class tst_AfterLoadHooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsInOrderAndReplacesByName();
};

void tst_AfterLoadHooks::runsInOrderAndReplacesByName()
{
    using Stage = AfterLoadHooks::Stage;
    QStringList ran;
    const auto hook = [&ran](const QString &tag, bool changes) {
        return [&ran, tag, changes](Document *) {
            ran.append(tag);
            return changes;
        };
    };
    AfterLoadHooks::add(Stage::Reconcile, QStringLiteral("first"), hook("a", false));
    AfterLoadHooks::add(Stage::Rebuild, QStringLiteral("caches"), hook("r", true));
    AfterLoadHooks::add(Stage::Reconcile, QStringLiteral("second"), hook("b", false));

    QVERIFY(!AfterLoadHooks::run(Stage::Reconcile, nullptr));
    QCOMPARE(ran, QStringList({"a", "b"}));

    AfterLoadHooks::add(Stage::Reconcile, QStringLiteral("first"), hook("a2", true));
    ran.clear();
    QVERIFY(AfterLoadHooks::run(Stage::Reconcile, nullptr));
    QCOMPARE(ran, QStringList({"a2", "b"}));
    QCOMPARE(AfterLoadHooks::names(Stage::Reconcile), QStringList({"first", "second"}));

    ran.clear();
    QVERIFY(AfterLoadHooks::run(Stage::Rebuild, nullptr));
    QCOMPARE(ran, QStringList({"r"}));
}

QTEST_GUILESS_MAIN(tst_AfterLoadHooks)
#include "tst_AfterLoadHooks.moc"
