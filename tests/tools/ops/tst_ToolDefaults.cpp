// New 2D objects get the user's stroke and fill defaults through the attribute setters: equal
// values record nothing, the closed flag only when asked; the defaults persist in the group
// "ToolDefaults" and a factory reset forgets the stored group without writing it back.

#include "../ConfigSandbox.h"
#include "OpsTestSupport.h"
#include "core/Document.h"
#include "core/Transaction.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PolylineObject.h"
#include "tools/ops/ToolDefaults.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;

class tst_ToolDefaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void factoryValuesWithoutStoredKeys();
    void saveLoadAndReset();
    void unreadableStoredValuesAreIgnored();
    void equalValuesRecordNothing();
    void closedFlag_data();
    void closedFlag();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_ToolDefaults::initTestCase()
{
    m_sandbox = new ConfigSandbox;
    OpsTest::registerAll();
}

void tst_ToolDefaults::factoryValuesWithoutStoredKeys()
{
    Document doc;
    doc.openTransaction(QStringLiteral("t"));
    auto *line = doc.addObject<LineObject>();
    line->appearance().strokeColor().setValue(qint32(0xff00ff00u));
    line->appearance().isClosed().setValue(true);
    applyToolDefaults(line, false);
    const Appearance2D &look = line->appearance();
    QCOMPARE(quint32(look.strokeColor().value()), 0xff000000u);
    QCOMPARE(look.strokeWidth().value(), 1.0);
    QCOMPARE(look.strokeStyle().value(), 0);
    QCOMPARE(quint32(look.fillColor().value()), 0xffffffffu);
    QCOMPARE(look.fillOpacity().value(), 1.0);
    QCOMPARE(look.isClosed().value(), true);
    doc.commitTransaction();
}

void tst_ToolDefaults::saveLoadAndReset()
{
    ToolDefaults *defaults = ToolDefaults::instance();
    defaults->setFillColor(0x80ff0000u);
    defaults->setFillOpacity(0.25);
    defaults->setStrokeStyle(2);
    defaults->save();

    ToolDefaults reread;
    QCOMPARE(reread.fillColor(), 0x80ff0000u);
    QCOMPARE(reread.fillOpacity(), 0.25);
    QCOMPARE(reread.strokeStyle(), 2);

    QSignalSpy changed(defaults, &ToolDefaults::changed);
    defaults->resetToFactory();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(defaults->fillColor(), ToolDefaults::kFactoryFillColor);
    QCOMPARE(defaults->fillOpacity(), 1.0);
    QVERIFY(!QSettings().childGroups().contains(QStringLiteral("ToolDefaults")));
    ToolDefaults afterReset;
    QCOMPARE(afterReset.strokeStyle(), 0);
}

void tst_ToolDefaults::unreadableStoredValuesAreIgnored()
{
    {
        QSettings settings;
        settings.setValue(QStringLiteral("ToolDefaults/strokeWidth"), QStringLiteral("nan"));
        settings.setValue(QStringLiteral("ToolDefaults/fillOpacity"), QStringLiteral("half"));
        settings.setValue(QStringLiteral("ToolDefaults/fillColor"), QStringLiteral("blue"));
        settings.setValue(QStringLiteral("ToolDefaults/strokeStyle"), QStringLiteral("3"));
    }
    ToolDefaults reread;
    QCOMPARE(reread.strokeWidth(), 1.0);
    QCOMPARE(reread.fillOpacity(), 1.0);
    QCOMPARE(reread.fillColor(), ToolDefaults::kFactoryFillColor);
    QCOMPARE(reread.strokeStyle(), 3);
    ToolDefaults::instance()->resetToFactory();
}

void tst_ToolDefaults::equalValuesRecordNothing()
{
    Document doc;
    doc.openTransaction(QStringLiteral("create"));
    auto *line = doc.addObject<LineObject>();
    doc.commitTransaction();

    doc.openTransaction(QStringLiteral("apply"));
    QSignalSpy changed(line, &DocumentObject::objectChanged);
    applyToolDefaults(line, true);
    QCOMPARE(changed.count(), 0);
    QVERIFY(doc.currentTransaction()->snapshots().empty());
    doc.commitTransaction();
    QCOMPARE(doc.undoStackNames(), QStringList{"create"});
    applyToolDefaults(nullptr, true);
}

void tst_ToolDefaults::closedFlag_data()
{
    QTest::addColumn<bool>("closedDefault");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("createdClosed");
    QTest::addColumn<bool>("closedAfter");
    QTest::newRow("flag opens a closed shape") << false << true << true << false;
    QTest::newRow("flag closes an open shape") << true << true << false << true;
    QTest::newRow("without flag untouched") << false << false << true << true;
}

void tst_ToolDefaults::closedFlag()
{
    QFETCH(bool, closedDefault);
    QFETCH(bool, flag);
    QFETCH(bool, createdClosed);
    QFETCH(bool, closedAfter);
    ToolDefaults::instance()->setClosed(closedDefault);
    PolylineObject polyline;
    polyline.appearance().isClosed().setValue(createdClosed);
    applyToolDefaults(&polyline, flag);
    QCOMPARE(polyline.appearance().isClosed().value(), closedAfter);
    ToolDefaults::instance()->setClosed(false);
}

QTEST_GUILESS_MAIN(tst_ToolDefaults)
#include "tst_ToolDefaults.moc"
