// Protects how document systems hear about changes: only subscribed kinds, in registration
// order, stable under (un)registration during delivery, merged for bulk adds and held back
// while a load suspends the dispatcher.

#include "KernelTestObjects.h"

#include "core/Document.h"
#include "core/DocumentSystem.h"
#include "core/SystemDispatcher.h"

#include <QLoggingCategory>
#include <QTest>

#include <functional>

using namespace Tavrin;
using KernelTest::Thing;

namespace {

class Recorder : public DocumentSystem
{
public:
    Recorder(QString name, unsigned mask, QStringList *log)
        : m_name(std::move(name)), m_mask(mask), m_log(log)
    {
    }
    unsigned eventMask() const override { return m_mask; }
    void onSystemEvent(Document &doc, const SystemEvent &event) override
    {
        QString entry = m_name + QLatin1Char(':') + QString::number(int(event.kind)) +
                        QLatin1Char('/') + QString::number(event.ids.size());
        if (event.kind == SystemEventKind::AttributeEdited) {
            entry += event.attribute ? QStringLiteral("+attr") : QStringLiteral("+bulk");
        }
        if (event.history) {
            entry += QStringLiteral("+history");
        }
        *m_log << entry;
        if (onEvent) {
            onEvent(doc);
        }
    }
    std::function<void(Document &)> onEvent;

private:
    QString m_name;
    unsigned m_mask;
    QStringList *m_log;
};

constexpr unsigned kAll = 0x3F;

std::unique_ptr<DocumentSystem> makeDefaultRecorder(Document &)
{
    static QStringList sink;
    return std::make_unique<Recorder>(QStringLiteral("default"), kAll, &sink);
}

} // namespace

class tst_SystemDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=false"));
        KernelTest::registerTypes();
    }
    void masksFilterKinds();
    void unregisterDuringDelivery();
    void registerDuringDeliveryReceivesRest();
    void bulkAddMergesNotifications();
    void suspensionDropsEditsAndAdds();
    void undoAnnouncesHistoryRemovals();
    void defaultSystemsAndShutdown();
};

void tst_SystemDispatcher::masksFilterKinds()
{
    Document doc;
    QStringList log;
    Recorder edits(QStringLiteral("edits"), systemEventBit(SystemEventKind::AttributeEdited), &log);
    Recorder adds(QStringLiteral("adds"), systemEventBit(SystemEventKind::Added), &log);
    doc.systems()->registerSystem(&edits);
    doc.systems()->registerSystem(&adds);
    doc.systems()->registerSystem(&edits); // a second registration keeps one entry
    Thing *t = KernelTest::add<Thing>(doc);
    t->width.setValue(2.0);
    QCOMPARE(log, QStringList({"adds:4/1", "edits:0/1+attr"}));
    QCOMPARE(doc.systems()->systemCount(), 2);
    doc.systems()->unregisterSystem(&edits);
    doc.systems()->unregisterSystem(&adds);
    QCOMPARE(doc.systems()->combinedMask(), 0u);
}

void tst_SystemDispatcher::unregisterDuringDelivery()
{
    Document doc;
    QStringList log;
    Recorder first(QStringLiteral("first"), kAll, &log);
    Recorder second(QStringLiteral("second"), kAll, &log);
    Recorder third(QStringLiteral("third"), kAll, &log);
    first.onEvent = [&](Document &d) {
        d.systems()->unregisterSystem(&second);
        d.systems()->unregisterSystem(&first);
    };
    doc.systems()->registerSystem(&first);
    doc.systems()->registerSystem(&second);
    doc.systems()->registerSystem(&third);
    KernelTest::add<Thing>(doc);
    QCOMPARE(log, QStringList({"first:4/1", "third:4/1"}));
    QCOMPARE(doc.systems()->systemCount(), 1);
    doc.systems()->unregisterSystem(&third);
}

void tst_SystemDispatcher::registerDuringDeliveryReceivesRest()
{
    Document doc;
    QStringList log;
    Recorder late(QStringLiteral("late"), kAll, &log);
    Recorder first(QStringLiteral("first"), kAll, &log);
    first.onEvent = [&](Document &d) { d.systems()->registerSystem(&late); };
    doc.systems()->registerSystem(&first);
    KernelTest::add<Thing>(doc);
    QCOMPARE(log, QStringList({"first:4/1", "late:4/1"}));
    doc.systems()->unregisterSystem(&first);
    doc.systems()->unregisterSystem(&late);
}

void tst_SystemDispatcher::bulkAddMergesNotifications()
{
    Document doc;
    QStringList log;
    Recorder r(QStringLiteral("r"), kAll, &log);
    Thing *existing = KernelTest::add<Thing>(doc);
    doc.systems()->registerSystem(&r);
    doc.beginBulkAdd();
    Thing *a = KernelTest::add<Thing>(doc);
    KernelTest::add<Thing>(doc);
    Thing *c = KernelTest::add<Thing>(doc);
    a->width.setValue(1); // new objects are announced as added, not as edited
    existing->width.setValue(1);
    existing->width.setValue(2);
    existing->count.setValue(3);
    doc.removeObject(c->id()); // never announced as added, nor as about to be removed
    QVERIFY(log.isEmpty());
    doc.endBulkAdd();
    QCOMPARE(log, QStringList({"r:4/2", "r:0/1+bulk"}));
    doc.systems()->unregisterSystem(&r);
}

void tst_SystemDispatcher::suspensionDropsEditsAndAdds()
{
    Document doc;
    QStringList log;
    Recorder r(QStringLiteral("r"), kAll, &log);
    doc.systems()->registerSystem(&r);
    doc.systems()->suspend();
    Thing *t = KernelTest::add<Thing>(doc);
    t->width.setValue(1);
    const UniqueId id = t->id();
    doc.systems()->notify(SystemEventKind::Loaded, std::span<const UniqueId>(&id, 1),
                          std::span<DocumentObject *const>());
    doc.systems()->resume();
    QCOMPARE(log, QStringList{"r:3/1"});
    doc.systems()->unregisterSystem(&r);
}

void tst_SystemDispatcher::undoAnnouncesHistoryRemovals()
{
    Document doc;
    QStringList log;
    Recorder r(QStringLiteral("r"), kAll, &log);
    Thing *kept = KernelTest::add<Thing>(doc);
    doc.systems()->registerSystem(&r);
    doc.openTransaction(QStringLiteral("Step"));
    KernelTest::add<Thing>(doc);
    kept->width.setValue(5);
    doc.commitTransaction();
    log.clear();
    doc.undo();
    QCOMPARE(log, QStringList({"r:5/1+history", "r:1/1"}));
    log.clear();
    doc.redo();
    QCOMPARE(log, QStringList({"r:2/1", "r:1/1"}));
    doc.systems()->unregisterSystem(&r);
}

void tst_SystemDispatcher::defaultSystemsAndShutdown()
{
    SystemDispatcher::addDefaultSystem(&makeDefaultRecorder);
    SystemDispatcher::addDefaultSystem(&makeDefaultRecorder);
    {
        Document doc;
        QCOMPARE(doc.systems()->systemCount(), 1);
        doc.systems()->shutDown();
        auto late = std::make_unique<Recorder>(QStringLiteral("late"), kAll, nullptr);
        QVERIFY(doc.systems()->adopt(std::move(late)) == nullptr);
    }
    SystemDispatcher::removeDefaultSystem(&makeDefaultRecorder);
    Document plain;
    QCOMPARE(plain.systems()->systemCount(), 0);
}

QTEST_GUILESS_MAIN(tst_SystemDispatcher)
#include "tst_SystemDispatcher.moc"
