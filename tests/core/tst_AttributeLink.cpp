// Protects links between objects: pointer, id, membership and dependency edge stay in step,
// and no link ever points at a destroyed object - after a removal (any path), an abort, an
// undo or a redo - while links whose target comes back resolve to it again.

#include "KernelTestObjects.h"

#include "core/AttributeDefinition.h"
#include "core/DependencyGraph.h"
#include "core/Document.h"
#include "core/Transaction.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;
using KernelTest::Thing;

namespace {

Thing *addThing(Document &doc)
{
    return KernelTest::add<Thing>(doc);
}

bool hasEdge(Document &doc, const DocumentObject *from, const DocumentObject *to)
{
    return doc.dependencyGraph().hasDependency(from->id(), to->id());
}

// A dynamic link list, the kind the base object clears on removal.
AttributeLinkList *addDynamicRefs(Thing *t)
{
    AttributeDefinition leaf;
    leaf.key = QStringLiteral("Refs");
    leaf.type = AttributeType::Reference;
    leaf.shape = AttributeShape::List;
    t->applySchema({leaf});
    return dynamic_cast<AttributeLinkList *>(t->attributeByName(QStringLiteral("Refs")));
}

} // namespace

class tst_AttributeLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=false"));
        KernelTest::registerTypes();
    }
    void graphKeepsBothDirections();
    void setLinkNoOpsAndUnresolved();
    void textForms();
    void duplicateEntriesAndEdges();
    void addToUnresolvedListKeepsPairs_data();
    void addToUnresolvedListKeepsPairs();
    void removalsWithoutMatchStillSignal();
    void unresolvedEntrySurvivesSaving();
    void removalNullsEveryLinkToTarget_data();
    void removalNullsEveryLinkToTarget();
    void undoOfCreationNullsThenRedoResolves();
    void abortRecreationResolvesLinks();
    void dynamicListTwiceKeepsIdAndComesBack();
};

void tst_AttributeLink::graphKeepsBothDirections()
{
    DependencyGraph g;
    const UniqueId a, b, c;
    g.addDependency(a, b);
    g.addDependency(c, b);
    g.addDependency(a, c);
    QCOMPARE(g.dependents(b).size(), size_t(2));
    g.removeDependency(a, b);
    QCOMPARE(g.dependencies(a), std::vector<UniqueId>{c});
    g.addDependency(a, b);
    g.addDependency(a, b);
    g.removeAllDependencies(b);
    QVERIFY(g.dependents(b).empty());
    QCOMPARE(g.dependencies(a), std::vector<UniqueId>{c});
    QVERIFY(g.dependencies(c).empty());
    g.removeAllDependencies(UniqueId());
    g.removeDependency(a, c);
    QVERIFY(g.isEmpty());
}

void tst_AttributeLink::setLinkNoOpsAndUnresolved()
{
    Document doc;
    Thing *a = addThing(doc);
    Thing *b = addThing(doc);
    doc.openTransaction(QStringLiteral("Link"));
    QSignalSpy changed(a, &DocumentObject::objectChanged);
    a->parent.setLink(nullptr);
    QCOMPARE(changed.count(), 0);
    a->parent.setLink(b);
    a->parent.setLink(b);
    QCOMPARE(changed.count(), 1);
    QVERIFY(hasEdge(doc, a, b));
    a->parent.setLink(a);
    QVERIFY(!hasEdge(doc, a, b));
    doc.commitTransaction();

    a->parent.fromVariant(b->id().toString()); // unresolved: id, no pointer
    QVERIFY(!a->parent.target());
    doc.openTransaction(QStringLiteral("Clear"));
    a->parent.setLink(nullptr);
    QVERIFY(a->parent.targetId().isNull());
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(1));
    QCOMPARE(changed.count(), 3);
}

void tst_AttributeLink::textForms()
{
    const UniqueId id;
    QCOMPARE(id.toString().size(), 36);
    QCOMPARE(UniqueId::fromString(QString(QLatin1Char('{') + id.toString() + QLatin1Char('}'))),
             id);
    QVERIFY(UniqueId::fromString(u"not a uuid").isNull());
    AttributeLink link;
    link.fromVariant(QStringLiteral("garbage"));
    QCOMPARE(link.toVariant().toString(), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    link.fromVariant(id.toString().toUpper());
    QCOMPARE(link.targetId(), id);
}

void tst_AttributeLink::duplicateEntriesAndEdges()
{
    Document doc;
    Thing *owner = addThing(doc);
    Thing *x = addThing(doc);
    Thing *y = addThing(doc);
    owner->others.addLink(x);
    owner->others.addLink(y);
    owner->others.addLink(x);
    QCOMPARE(owner->others.countOf(x->id()), 2);
    owner->others.removeLink(x);
    QCOMPARE(owner->others.linkedIds(), (std::vector<UniqueId>{y->id(), x->id()}));
    QCOMPARE(owner->others.countOf(x->id()), 1);
    // The remaining entry still refers to x, so the owner stays among x's referrers.
    QVERIFY(hasEdge(doc, owner, x));
    owner->others.removeLinks({x, y, y});
    QVERIFY(owner->others.linkedIds().empty());
    QVERIFY(!hasEdge(doc, owner, x));
    QVERIFY(!hasEdge(doc, owner, y));

    // The edge also stays while another link attribute of the owner targets the object.
    owner->parent.setLink(x);
    owner->others.addLink(x);
    owner->others.removeLink(x);
    QVERIFY(hasEdge(doc, owner, x));
    owner->parent.setLink(nullptr);
    QVERIFY(!hasEdge(doc, owner, x));
}

void tst_AttributeLink::addToUnresolvedListKeepsPairs_data()
{
    QTest::addColumn<bool>("inDocument");
    QTest::newRow("owner in document") << true;
    QTest::newRow("owner outside document") << false;
}

void tst_AttributeLink::addToUnresolvedListKeepsPairs()
{
    QFETCH(bool, inDocument);
    Document doc;
    Thing *kept = addThing(doc);
    Thing *added = addThing(doc);
    Thing loose;
    Thing *owner = inDocument ? addThing(doc) : &loose;
    owner->others.fromVariant(QVariantList{kept->id().toString()}); // ids only, no pointers
    owner->others.addLink(added);
    QCOMPARE(owner->others.targets().size(), size_t(2));
    owner->others.removeLink(added);
    QCOMPARE(owner->others.linkedIds(), std::vector<UniqueId>{kept->id()});
    QCOMPARE(owner->others.countOf(added->id()), 0);
    if (inDocument) {
        QCOMPARE(owner->others.targets(), std::vector<DocumentObject *>{kept});
        QVERIFY(hasEdge(doc, owner, kept));
        QVERIFY(!hasEdge(doc, owner, added));
    }
}

void tst_AttributeLink::removalsWithoutMatchStillSignal()
{
    Document doc;
    Thing *owner = addThing(doc);
    Thing *x = addThing(doc);
    Thing *y = addThing(doc);
    owner->others.addLink(y);
    doc.openTransaction(QStringLiteral("Remove"));
    QSignalSpy changed(owner, &DocumentObject::objectChanged);
    owner->others.removeLink(x);
    QCOMPARE(owner->others.linkedIds().size(), size_t(1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(1));
    owner->others.removeLinks({x, x});
    QCOMPARE(changed.count(), 2);
    Thing empty;
    QSignalSpy quiet(&empty, &DocumentObject::objectChanged);
    empty.others.clearLinks();
    QCOMPARE(quiet.count(), 0);
}

void tst_AttributeLink::unresolvedEntrySurvivesSaving()
{
    Document doc;
    Thing *owner = addThing(doc);
    Thing *present = addThing(doc);
    const UniqueId missing;
    owner->others.fromVariant(QVariantList{present->id().toString(), missing.toString()});
    const QVariant saved = owner->others.toVariant();
    owner->others.resolveLinks(&doc);
    QCOMPARE(owner->others.targets(), (std::vector<DocumentObject *>{present, nullptr}));
    QCOMPARE(owner->others.toVariant(), saved);
    QVERIFY(hasEdge(doc, owner, present));
    QVERIFY(doc.dependencyGraph().dependents(missing).empty());
}

void tst_AttributeLink::removalNullsEveryLinkToTarget_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("removeObject") << QStringLiteral("single");
    QTest::newRow("removeObjects") << QStringLiteral("many");
    QTest::newRow("silent removal") << QStringLiteral("silent");
}

void tst_AttributeLink::removalNullsEveryLinkToTarget()
{
    QFETCH(QString, path);
    Document doc;
    Thing *owner = addThing(doc);
    Thing *target = addThing(doc);
    Thing *bystander = addThing(doc);
    const UniqueId targetId = target->id();
    owner->parent.setLink(target);
    owner->others.addLink(target);
    owner->others.addLink(bystander);
    owner->others.addLink(target);

    doc.openTransaction(QStringLiteral("Delete"));
    if (path == QLatin1String("single")) {
        doc.removeObject(targetId);
    } else if (path == QLatin1String("many")) {
        doc.removeObjects({targetId});
    } else {
        doc.setSilent(true);
        doc.removeObject(targetId);
        doc.setSilent(false);
    }
    doc.commitTransaction();

    // Member links are not cleared by the object, yet none may dangle: null pointer, id kept.
    QVERIFY(!owner->parent.target());
    QCOMPARE(owner->parent.targetId(), targetId);
    QCOMPARE(owner->others.targets(), (std::vector<DocumentObject *>{nullptr, bystander, nullptr}));
    QCOMPARE(owner->others.linkedIds(),
             (std::vector<UniqueId>{targetId, bystander->id(), targetId}));

    if (path == QLatin1String("silent")) {
        return; // nothing was recorded, so there is nothing to undo
    }
    doc.undo();
    DocumentObject *back = doc.findObject(targetId);
    QVERIFY(back);
    QCOMPARE(owner->parent.target(), back);
    QCOMPARE(owner->others.targets(), (std::vector<DocumentObject *>{back, bystander, back}));
    QVERIFY(hasEdge(doc, owner, back));
    doc.redo();
    QVERIFY(!owner->parent.target());
    QCOMPARE(owner->others.targets(), (std::vector<DocumentObject *>{nullptr, bystander, nullptr}));
}

void tst_AttributeLink::undoOfCreationNullsThenRedoResolves()
{
    Document doc;
    Thing *owner = addThing(doc);
    doc.openTransaction(QStringLiteral("Create"));
    Thing *made = addThing(doc);
    const UniqueId madeId = made->id();
    doc.commitTransaction();
    owner->parent.setLink(made); // outside any transaction: undo does not restore it
    owner->others.addLink(made);

    doc.undo();
    QVERIFY(!doc.findObject(madeId));
    QVERIFY(!owner->parent.target());
    QCOMPARE(owner->parent.targetId(), madeId);
    QCOMPARE(owner->others.targets(), std::vector<DocumentObject *>{nullptr});

    doc.redo();
    DocumentObject *again = doc.findObject(madeId);
    QVERIFY(again);
    QCOMPARE(owner->parent.target(), again);
    QCOMPARE(owner->others.targets(), std::vector<DocumentObject *>{again});
    QVERIFY(hasEdge(doc, owner, again));
}

void tst_AttributeLink::abortRecreationResolvesLinks()
{
    Document doc;
    Thing *owner = addThing(doc);
    Thing *target = addThing(doc);
    const UniqueId targetId = target->id();
    owner->parent.setLink(target);
    owner->others.addLink(target);
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(targetId);
    QVERIFY(!owner->parent.target());
    doc.abortTransaction();
    DocumentObject *back = doc.findObject(targetId);
    QVERIFY(back);
    QCOMPARE(owner->parent.target(), back);
    QCOMPARE(owner->others.targets(), std::vector<DocumentObject *>{back});
    QVERIFY(hasEdge(doc, owner, back));
}

void tst_AttributeLink::dynamicListTwiceKeepsIdAndComesBack()
{
    Document doc;
    Thing *owner = addThing(doc);
    Thing *target = addThing(doc);
    const UniqueId targetId = target->id();
    AttributeLinkList *refs = addDynamicRefs(owner);
    QVERIFY(refs);
    refs->addLink(target);
    refs->addLink(target);

    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(targetId);
    doc.commitTransaction();
    // The object clears one occurrence (recorded); the other keeps its id with no pointer.
    QCOMPARE(refs->linkedIds(), std::vector<UniqueId>{targetId});
    QCOMPARE(refs->targets(), std::vector<DocumentObject *>{nullptr});

    doc.undo();
    DocumentObject *back = doc.findObject(targetId);
    QVERIFY(back);
    QCOMPARE(refs->targets(), (std::vector<DocumentObject *>{back, back}));
    doc.redo();
    QCOMPARE(refs->targets(), std::vector<DocumentObject *>{nullptr});
    doc.undo();
    QCOMPARE(refs->targets().size(), size_t(2));
    QCOMPARE(refs->targets()[0], doc.findObject(targetId));
}

QTEST_GUILESS_MAIN(tst_AttributeLink)
#include "tst_AttributeLink.moc"
