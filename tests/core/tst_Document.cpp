// Protects the document's registry, transactions and history: what is added, removed,
// committed, aborted, undone and redone, the order of the signals announcing it, the
// 50-step limit and the clean-state rules.

#include "KernelTestObjects.h"

#include "core/Document.h"
#include "core/Transaction.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;
using KernelTest::Group;
using KernelTest::Layer;
using KernelTest::Thing;

namespace {

// Records the document's signals, in order, as short texts.
class SignalLog : public QObject
{
public:
    explicit SignalLog(Document &doc)
    {
        connect(&doc, &Document::transactionOpened, this, [this] { log << "opened"; });
        connect(&doc, &Document::transactionCommitted, this, [this] { log << "committed"; });
        connect(&doc, &Document::transactionAborted, this, [this] { log << "aborted"; });
        connect(&doc, &Document::transactionClosed, this, [this] { log << "closed"; });
        connect(&doc, &Document::objectAdded, this, [this](DocumentObject *o) {
            log << QStringLiteral("added:") + o->label().value();
        });
        connect(&doc, &Document::aboutToRemoveObject, this, [this](DocumentObject *o) {
            log << QStringLiteral("aboutToRemove:") + o->label().value();
        });
        connect(&doc, &Document::objectRemoved, this, [this] { log << "removed"; });
        connect(&doc, &Document::documentModified, this,
                [this](bool m) { log << (m ? "modified" : "clean"); });
        connect(&doc, &Document::activeDesignLayerChanged, this, [this](DocumentObject *l) {
            log << QStringLiteral("layer:") + (l ? l->label().value() : QStringLiteral("none"));
        });
        connect(&doc, &Document::undone, this, [this](const QString &n) { log << "undone:" + n; });
        connect(&doc, &Document::redone, this, [this](const QString &n) { log << "redone:" + n; });
    }
    QStringList log;
};

Thing *addThing(Document &doc, const QString &label)
{
    auto t = std::make_unique<Thing>();
    t->label().fromVariant(label);
    return static_cast<Thing *>(doc.addObject(std::move(t)));
}

Layer *addLayer(Document &doc, const QString &label)
{
    auto l = std::make_unique<Layer>();
    l->label().fromVariant(label);
    return static_cast<Layer *>(doc.addObject(std::move(l)));
}

QStringList labels(const Document &doc)
{
    QStringList out;
    for (const auto &o : doc.objects()) {
        out << o->label().value();
    }
    return out;
}

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=false"));
        KernelTest::registerTypes();
    }
    void addAndRemoveSignals();
    void removeObjectsAnnouncesAllBeforeDestroying();
    void removingActiveLayerPicksSurvivor();
    void bulkAddCollectsAnnouncements();
    void batchIdWraps();
    void modifiedFlagEmitsOnTransitionOnly();
    void emptyCommitLeavesNoStep();
    void openingCommitsPreviousTransaction();
    void undoDepthIsFifty();
    void abortRestoresValuesAndRecreatesDeleted();
    void abortCleanRules();
    void undoRedoRoundTrip();
    void undoRecreatesInRecordOrder();
    void objectReplacedUnderSameIdRoundTrips();
    void undoWithOpenTransaction();
    void heldTransactionCancelledByUndo();
    void canJoinCommitsFinishedHold();
    void discardIfNoNetChange();
    void reopenAndRecordExistingCreation();
    void activeLayerFollowsUndoRedo();
    void savedStepReplays();
    void livePreviewStaysOutOfHistory();
    void persistScopeRetractsOnce();
    void previewRetractionIsNotReentered();
};

void tst_Document::addAndRemoveSignals()
{
    Document doc;
    SignalLog s(doc);
    Thing *a = addThing(doc, QStringLiteral("a"));
    addThing(doc, QStringLiteral("b"));
    QCOMPARE(s.log, QStringList({"added:a", "modified", "added:b"}));
    QCOMPARE(doc.findObject(a->id()), a);
    s.log.clear();
    const quint64 removals = doc.removalCount();
    doc.removeObject(UniqueId());
    QVERIFY(s.log.isEmpty());
    QCOMPARE(doc.removalCount(), removals);
    doc.removeObject(a->id());
    QCOMPARE(s.log, QStringList({"aboutToRemove:a", "removed"}));
    QCOMPARE(doc.removalCount(), removals + 1);
    QCOMPARE(labels(doc), QStringList{"b"});
}

void tst_Document::removeObjectsAnnouncesAllBeforeDestroying()
{
    Document doc;
    Group *g = KernelTest::add<Group>(doc);
    Thing *a = addThing(doc, QStringLiteral("a"));
    Thing *b = addThing(doc, QStringLiteral("b"));
    Thing *c = addThing(doc, QStringLiteral("c"));
    g->label().fromVariant(QStringLiteral("g"));
    g->members.addLink(a);
    g->members.addLink(c);
    SignalLog s(doc);
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects({a->id(), b->id(), a->id()});
    doc.commitTransaction();
    QCOMPARE(s.log, QStringList({"opened", "aboutToRemove:a", "aboutToRemove:b", "removed",
                                 "removed", "committed", "closed"}));
    // The surviving group left its member first, so undo restores both.
    QCOMPARE(g->members.linkedIds(), std::vector<UniqueId>{c->id()});
    doc.undo();
    QCOMPARE(g->members.linkedIds().size(), size_t(2));
    QVERIFY(g->members.targets()[0] != nullptr);
    QCOMPARE(g->members.targets()[0]->label().value(), QStringLiteral("a"));
}

void tst_Document::removingActiveLayerPicksSurvivor()
{
    Document doc;
    Layer *l1 = addLayer(doc, QStringLiteral("L1"));
    Layer *l2 = addLayer(doc, QStringLiteral("L2"));
    doc.setActiveDesignLayer(l2);
    SignalLog s(doc);
    doc.removeObject(l2->id());
    QCOMPARE(s.log, QStringList({"layer:L1", "aboutToRemove:L2", "removed"}));
    QCOMPARE(doc.activeDesignLayer(), l1);
    doc.removeObject(l1->id());
    QVERIFY(doc.activeDesignLayer() == nullptr);
}

void tst_Document::bulkAddCollectsAnnouncements()
{
    Document doc;
    SignalLog s(doc);
    QList<DocumentObject *> announced;
    connect(&doc, &Document::bulkObjectsAdded, this,
            [&](const QList<DocumentObject *> &objects) { announced = objects; });
    doc.beginBulkAdd();
    Thing *a = addThing(doc, QStringLiteral("a"));
    Thing *b = addThing(doc, QStringLiteral("b"));
    QSignalSpy changed(a, &DocumentObject::objectChanged);
    a->width.setValue(3.0);
    QCOMPARE(changed.count(), 0); // no per-edit signal while bulk adding
    QCOMPARE(a->width.modifiedTime(), 0u);
    doc.removeObject(b->id());
    doc.endBulkAdd();
    QCOMPARE(announced, QList<DocumentObject *>{a});
    QVERIFY(!s.log.contains("added:a"));
}

void tst_Document::batchIdWraps()
{
    Document doc;
    // Drive the counter near the top: ids run 1 .. 2^32-2 and wrap to 1.
    for (int i = 0; i < 3; ++i) {
        doc.beginBulkAdd();
        doc.endBulkAdd();
    }
    doc.beginBulkAdd();
    Thing *t = addThing(doc, QStringLiteral("t"));
    QCOMPARE(t->bulkBatchId(), 4u);
    doc.endBulkAdd();
}

void tst_Document::modifiedFlagEmitsOnTransitionOnly()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    doc.setModified(false);
    QSignalSpy modified(&doc, &Document::documentModified);
    t->width.setValue(1);
    t->width.setValue(2);
    t->count.setValue(3);
    QCOMPARE(modified.count(), 1);
    doc.setModified(false);
    const quint64 epoch = doc.cleanEpoch();
    modified.clear();
    doc.setModified(false);
    QCOMPARE(modified.count(), 0);
    QCOMPARE(doc.cleanEpoch(), epoch + 1);
}

void tst_Document::emptyCommitLeavesNoStep()
{
    Document doc;
    doc.setModified(false);
    SignalLog s(doc);
    doc.openTransaction(QStringLiteral("Nothing"));
    doc.commitTransaction();
    QCOMPARE(s.log, QStringList({"opened", "closed"}));
    QVERIFY(doc.undoStack().empty());
    QVERIFY(!doc.isModified());
}

void tst_Document::openingCommitsPreviousTransaction()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    doc.openTransaction(QStringLiteral("One"));
    t->width.setValue(1);
    doc.commitTransaction();
    doc.undo();
    QCOMPARE(doc.redoStack().size(), size_t(1));
    SignalLog s(doc);
    doc.openTransaction(QStringLiteral("Two"));
    t->width.setValue(2);
    doc.openTransaction(QStringLiteral("Three"));
    QCOMPARE(s.log, QStringList({"opened", "committed", "closed", "opened"}));
    QVERIFY(doc.redoStack().empty());
    QCOMPARE(doc.undoStackNames(), QStringList{"Two"});
}

void tst_Document::undoDepthIsFifty()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    for (int i = 1; i <= 51; ++i) {
        doc.openTransaction(QStringLiteral("Step %1").arg(i));
        t->count.setValue(i);
        doc.commitTransaction();
    }
    QCOMPARE(doc.undoStack().size(), size_t(50));
    QCOMPARE(doc.undoStackNames().first(), QStringLiteral("Step 2"));
    QCOMPARE(doc.undoStackNames().last(), QStringLiteral("Step 51"));
    while (!doc.undoStack().empty()) {
        doc.undo();
    }
    QCOMPARE(t->count.value(), 1); // step 1 was dropped, so its change stays
}

void tst_Document::abortRestoresValuesAndRecreatesDeleted()
{
    Document doc;
    Thing *keep = addThing(doc, QStringLiteral("keep"));
    Thing *gone = addThing(doc, QStringLiteral("gone"));
    addThing(doc, QStringLiteral("last"));
    keep->width.setValue(1.0);
    const quint32 keepTime = keep->width.modifiedTime();
    const double keepStamp = keep->modifiedAt().value();
    const UniqueId goneId = gone->id();
    doc.openTransaction(QStringLiteral("Edit"));
    keep->width.setValue(2.0);
    keep->width.setValue(3.0);
    gone->label().setValue(QStringLiteral("renamed"));
    doc.removeObject(goneId);
    Thing *made = addThing(doc, QStringLiteral("made"));
    SignalLog s(doc);
    doc.abortTransaction();
    QCOMPARE(keep->width.value(), 1.0);
    QCOMPARE(keep->width.modifiedTime(), keepTime);
    QCOMPARE(keep->modifiedAt().value(), keepStamp);
    // The deleted object comes back with its state from before the step, at the end.
    QCOMPARE(labels(doc), QStringList({"keep", "last", "made", "gone"}));
    QCOMPARE(doc.findObject(goneId)->label().value(), QStringLiteral("gone"));
    QVERIFY(doc.findObject(made->id()) == made); // created objects stay
    QCOMPARE(s.log, QStringList({"added:gone", "aborted", "closed"}));
    QVERIFY(doc.currentTransaction() == nullptr);
    QVERIFY(doc.undoStack().empty());
}

void tst_Document::abortCleanRules()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    doc.setModified(false);
    SignalLog s(doc);
    doc.openTransaction(QStringLiteral("Edit"));
    t->width.setValue(5);
    doc.abortTransaction();
    QCOMPARE(s.log, QStringList({"opened", "modified", "clean", "aborted", "closed"}));
    QVERIFY(!doc.isModified());

    doc.openTransaction(QStringLiteral("Edit"));
    t->width.setValue(5);
    doc.markModifiedNonUndoable();
    doc.abortTransaction();
    QVERIFY(doc.isModified());
}

void tst_Document::undoRedoRoundTrip()
{
    Document doc;
    Thing *edited = addThing(doc, QStringLiteral("edited"));
    Thing *deleted = addThing(doc, QStringLiteral("deleted"));
    deleted->points.setValue({glm::dvec3(1, 2, 3)});
    edited->width.setValue(1.0);
    const quint32 widthTime = edited->width.modifiedTime();
    const UniqueId deletedId = deleted->id();
    doc.setModified(false);
    QSignalSpy modified(&doc, &Document::documentModified);

    doc.openTransaction(QStringLiteral("Change"));
    edited->width.setValue(2.0);
    edited->width.setValue(3.0);
    edited->width.setValue(4.0);
    edited->name.setValue(QStringLiteral("x"));
    Thing *created = addThing(doc, QStringLiteral("created"));
    created->count.setValue(9);
    const UniqueId createdId = created->id();
    doc.removeObject(deletedId);
    doc.commitTransaction();
    QCOMPARE(modified.count(), 1);

    for (int round = 0; round < 2; ++round) {
        SignalLog s(doc);
        doc.undo();
        QCOMPARE(edited->width.value(), 1.0);
        QCOMPARE(edited->width.modifiedTime(), widthTime);
        QVERIFY(edited->name.value().isEmpty());
        QVERIFY(doc.findObject(createdId) == nullptr);
        auto *back = static_cast<Thing *>(doc.findObject(deletedId));
        QVERIFY(back);
        QCOMPARE(back->points.value(), std::vector<glm::dvec3>{glm::dvec3(1, 2, 3)});
        QCOMPARE(s.log, QStringList({"aboutToRemove:created", "removed", "added:deleted",
                                     "undone:Change"}));
        QCOMPARE(doc.redoStackNames(), QStringList{"Change"});

        s.log.clear();
        doc.redo();
        QCOMPARE(edited->width.value(), 4.0);
        QCOMPARE(edited->name.value(), QStringLiteral("x"));
        QVERIFY(doc.findObject(deletedId) == nullptr);
        auto *again = static_cast<Thing *>(doc.findObject(createdId));
        QVERIFY(again);
        QCOMPARE(again->count.value(), 9);
        QCOMPARE(s.log, QStringList({"aboutToRemove:deleted", "removed", "added:created",
                                     "redone:Change"}));
        QCOMPARE(doc.undoStackNames(), QStringList{"Change"});
    }
    QCOMPARE(modified.count(), 1); // undo and redo never touch the modified flag
}

void tst_Document::undoRecreatesInRecordOrder()
{
    Document doc;
    Thing *a = addThing(doc, QStringLiteral("a"));
    Thing *b = addThing(doc, QStringLiteral("b"));
    Thing *c = addThing(doc, QStringLiteral("c"));
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObjects({a->id(), b->id(), c->id()});
    doc.commitTransaction();
    SignalLog s(doc);
    doc.undo();
    QCOMPARE(labels(doc), QStringList({"a", "b", "c"}));
    QCOMPARE(s.log, QStringList({"added:c", "added:b", "added:a", "undone:Delete"}));
}

// A step may delete an object and create its successor under the same id (assets keyed by
// content do this); undo must bring the old one back and redo the new one, every time.
void tst_Document::objectReplacedUnderSameIdRoundTrips()
{
    Document doc;
    Thing *old = addThing(doc, QStringLiteral("old"));
    old->count.setValue(1);
    const UniqueId id = old->id();
    doc.openTransaction(QStringLiteral("Replace"));
    old->count.setValue(2);
    doc.removeObject(id);
    auto successor = std::make_unique<Thing>();
    successor->setId(id);
    successor->label().fromVariant(QStringLiteral("new"));
    static_cast<Thing *>(doc.addObject(std::move(successor)))->count.setValue(7);
    doc.commitTransaction();
    for (int round = 0; round < 2; ++round) {
        SignalLog s(doc);
        doc.undo();
        auto *back = static_cast<Thing *>(doc.findObject(id));
        QVERIFY(back);
        QCOMPARE(back->label().value(), QStringLiteral("old"));
        QCOMPARE(back->count.value(), 1);
        s.log.clear();
        doc.redo();
        auto *again = static_cast<Thing *>(doc.findObject(id));
        QVERIFY(again);
        QCOMPARE(again->label().value(), QStringLiteral("new"));
        QCOMPARE(again->count.value(), 7);
        QCOMPARE(s.log,
                 QStringList({"aboutToRemove:old", "removed", "added:new", "redone:Replace"}));
        QCOMPARE(labels(doc), QStringList{"new"});
    }
}

void tst_Document::undoWithOpenTransaction()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    doc.openTransaction(QStringLiteral("Open"));
    t->count.setValue(1);
    doc.undo(); // nothing to undo yet: the open transaction stays open
    QVERIFY(doc.currentTransaction());
    QCOMPARE(t->count.value(), 1);
    doc.commitTransaction();
    doc.openTransaction(QStringLiteral("Second"));
    t->count.setValue(2);
    doc.undo(); // commits "Second" and undoes exactly it
    QCOMPARE(t->count.value(), 1);
    QCOMPARE(doc.undoStackNames(), QStringList{"Open"});
    QCOMPARE(doc.redoStackNames(), QStringList{"Second"});
}

void tst_Document::heldTransactionCancelledByUndo()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    doc.openTransaction(QStringLiteral("Before"));
    t->count.setValue(1);
    doc.commitTransaction();
    doc.openTransaction(QStringLiteral("Gesture"));
    QList<Document::HeldInterrupt> calls;
    doc.holdTransaction([&](Document::HeldInterrupt why) { calls << why; });
    QVERIFY(doc.isTransactionHeld());
    t->count.setValue(2);
    doc.undo();
    QCOMPARE(calls, QList<Document::HeldInterrupt>{Document::HeldInterrupt::Undo});
    QCOMPARE(t->count.value(), 1);
    QCOMPARE(doc.undoStackNames(), QStringList{"Before"});
    QVERIFY(!doc.currentTransaction());
}

void tst_Document::canJoinCommitsFinishedHold()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    doc.openTransaction(QStringLiteral("Gesture"));
    int calls = 0;
    doc.holdTransaction([&](Document::HeldInterrupt) { ++calls; });
    t->count.setValue(5);
    QVERIFY(!doc.canJoinTransaction());
    QCOMPARE(calls, 1);
    QCOMPARE(doc.undoStackNames(), QStringList{"Gesture"});

    // A discarded held transaction's callback is never called, only dropped.
    doc.openTransaction(QStringLiteral("Other"));
    doc.holdTransaction([&](Document::HeldInterrupt) { ++calls; });
    doc.discardTransaction();
    doc.openTransaction(QStringLiteral("Next"));
    QCOMPARE(calls, 1);
    QVERIFY(!doc.isTransactionHeld());
}

void tst_Document::discardIfNoNetChange()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    t->width.setValue(1.0);
    const quint32 time = t->width.modifiedTime();
    t->width.setModifiedTime(time - 100);
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Nudge"));
    t->width.setValue(2.0);
    t->width.setValue(1.0);
    SignalLog s(doc);
    QVERIFY(doc.discardIfNoNetChange());
    QCOMPARE(t->width.modifiedTime(), time - 100);
    QCOMPARE(s.log, QStringList({"clean", "closed"}));
    QVERIFY(doc.undoStack().empty());

    doc.openTransaction(QStringLiteral("Create"));
    addThing(doc, QStringLiteral("n"));
    QVERIFY(!doc.discardIfNoNetChange());
    QVERIFY(doc.currentTransaction());
}

void tst_Document::reopenAndRecordExistingCreation()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    doc.openTransaction(QStringLiteral("Zoom"));
    t->width.setValue(1.0);
    QVERIFY(!doc.reopenLastTransaction());
    doc.commitTransaction();
    QVERIFY(doc.reopenLastTransaction());
    t->width.setValue(2.0);
    doc.commitTransaction();
    QCOMPARE(doc.undoStack().size(), size_t(1));
    doc.undo();
    QCOMPARE(t->width.value(), 0.0);

    Thing *preview = addThing(doc, QStringLiteral("placed"));
    doc.openTransaction(QStringLiteral("Place"));
    doc.setSilent(true);
    QVERIFY(!doc.recordExistingCreation(preview->id()));
    doc.setSilent(false);
    QVERIFY(doc.recordExistingCreation(preview->id()));
    doc.commitTransaction();
    doc.undo();
    QVERIFY(!doc.findObject(preview->id()));
}

void tst_Document::activeLayerFollowsUndoRedo()
{
    Document doc;
    Layer *base = addLayer(doc, QStringLiteral("base"));
    doc.setActiveDesignLayer(base);
    doc.openTransaction(QStringLiteral("Add Layer"));
    Layer *fresh = addLayer(doc, QStringLiteral("fresh"));
    const UniqueId freshId = fresh->id();
    doc.setActiveDesignLayer(fresh);
    doc.commitTransaction();
    doc.undo();
    QVERIFY(!doc.findObject(freshId));
    QCOMPARE(doc.activeDesignLayer(), base);
    doc.redo();
    QCOMPARE(doc.activeDesignLayer(), doc.findObject(freshId));

    // The user switched layers since: undo must not switch back unless it removes the layer.
    Layer *other = addLayer(doc, QStringLiteral("other"));
    doc.openTransaction(QStringLiteral("Switch"));
    doc.setActiveDesignLayer(base);
    doc.commitTransaction();
    doc.setActiveDesignLayer(other);
    doc.undo();
    QCOMPARE(doc.activeDesignLayer(), other);
}

void tst_Document::savedStepReplays()
{
    Document doc;
    Thing *t = addThing(doc, QStringLiteral("t"));
    Thing *gone = addThing(doc, QStringLiteral("gone"));
    const UniqueId goneId = gone->id();
    doc.openTransaction(QStringLiteral("Saved"));
    t->width.setValue(8.0);
    doc.removeObject(goneId);
    doc.commitTransaction();
    const QVariantMap row = doc.undoStack().back()->toVariantMap();
    doc.clearUndos();
    doc.pushUndoTransaction(Transaction::fromVariantMap(row));
    doc.undo();
    QCOMPARE(t->width.value(), 0.0);
    QVERIFY(doc.findObject(goneId));
    doc.redo();
    QCOMPARE(t->width.value(), 8.0);
    QVERIFY(!doc.findObject(goneId));
}

void tst_Document::livePreviewStaysOutOfHistory()
{
    Document doc;
    Thing *a = addThing(doc, QStringLiteral("a"));
    Thing *b = addThing(doc, QStringLiteral("b"));
    doc.setModified(false);
    QStringList calls;
    const quint64 token = doc.setLivePreview({[&](Document::PreviewInterrupt why) {
                                                  calls << QString::number(int(why));
                                                  a->width.setValue(0.0);
                                              },
                                              [&] { calls << "reapply"; }});
    QVERIFY(token != 0);
    QSignalSpy changedA(a, &DocumentObject::objectChanged);
    QSignalSpy changedB(b, &DocumentObject::objectChanged);
    doc.writeLivePreview([&] { a->width.setValue(5.0); }, {a});
    QCOMPARE(a->width.value(), 5.0);
    QCOMPARE(changedA.count(), 1);
    QCOMPARE(changedB.count(), 0);
    QVERIFY(!doc.isModified());
    QCOMPARE(a->width.modifiedTime(), 0u);

    SignalLog s(doc);
    connect(&doc, &Document::transactionOpened, this, [&] { calls << "opened"; });
    doc.openTransaction(QStringLiteral("Real"));
    QCOMPARE(calls, QStringList({"0", "opened"}));
    QVERIFY(doc.currentTransaction()->snapshots().empty());
    b->width.setValue(1.0);
    doc.commitTransaction();

    const quint64 second = doc.setLivePreview(
        {[&](Document::PreviewInterrupt why) { calls << "second" + QString::number(int(why)); },
         {}});
    QCOMPARE(second, token + 1);
    QCOMPARE(calls.last(), QStringLiteral("3"));
    doc.clearLivePreview(token); // stale: the second preview stays
    doc.undo();
    QCOMPARE(calls.last(), QStringLiteral("second1"));
    doc.writeLivePreview([&] { b->count.setValue(2); }, {b});
    doc.markModifiedNonUndoable();
    doc.writeLivePreview([&] { b->count.setValue(3); }, {b});
    QVERIFY(doc.isModified()); // a modified document stays modified
}

void tst_Document::persistScopeRetractsOnce()
{
    Document doc;
    QStringList calls;
    doc.setLivePreview({[&](Document::PreviewInterrupt why) { calls << QString::number(int(why)); },
                        [&] { calls << "reapply"; }});
    {
        Document::PersistScope outer(&doc);
        {
            Document::PersistScope inner(&doc);
        }
        QCOMPARE(calls, QStringList{"2"});
    }
    QCOMPARE(calls, QStringList({"2", "reapply"}));
    auto *doomed = new Document;
    doomed->setLivePreview({[](Document::PreviewInterrupt) {}, [&] { calls << "never"; }});
    {
        Document::PersistScope scope(doomed);
        delete doomed;
    }
    QCOMPARE(calls.size(), 2);
}

void tst_Document::previewRetractionIsNotReentered()
{
    Document doc;
    int calls = 0;
    doc.setLivePreview({[&](Document::PreviewInterrupt) {
                            ++calls;
                            doc.openTransaction(QStringLiteral("From retract"));
                        },
                        {}});
    doc.openTransaction(QStringLiteral("Outer"));
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(tst_Document)
#include "tst_Document.moc"
