// Protects object types and their stacking ranks: attribute order and defaults, bounded
// display paths, child lookup, sibling keys, the flattened hierarchy and rank levels, and
// that a document's rank object announces at most one change per event-loop turn.

#include "OrgTestObjects.h"

#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"

#include <QSignalSpy>
#include <QTest>

#include <climits>

using namespace Tavrin;

namespace {

UniqueId idNumber(int n)
{
    return UniqueId(
        QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'))));
}

ObjectType *addType(Document &doc, const QString &name, ObjectType *parent = nullptr)
{
    auto *type = OrgTest::add<ObjectType>(doc);
    type->name().setValue(name);
    if (parent) {
        type->parentLink().setLink(parent);
    }
    return type;
}

// Types with ids in index order, parents by index (-1: none), keys in a side table.
struct Forest
{
    Document doc;
    std::vector<ObjectType *> types;
    QHash<const ObjectType *, qint64> keys;

    Forest(const QList<int> &keyList, const QList<int> &parents)
    {
        for (qsizetype i = 0; i < keyList.size(); ++i) {
            auto type = std::make_unique<ObjectType>();
            type->setId(idNumber(int(i) + 1));
            auto *raw = static_cast<ObjectType *>(doc.addObject(std::move(type)));
            types.push_back(raw);
            keys.insert(raw, keyList[i]);
        }
        for (qsizetype i = 0; i < parents.size(); ++i) {
            if (parents[i] >= 0) {
                types[size_t(i)]->parentLink().setLink(types[size_t(parents[i])]);
            }
        }
    }
    ObjectType::StackKey key() const
    {
        return [this](const ObjectType *t) { return keys.value(t); };
    }
    QList<int> indexesOf(const std::vector<ObjectType *> &list) const
    {
        QList<int> out;
        for (const ObjectType *t : list) {
            out << int(std::find(types.begin(), types.end(), t) - types.begin());
        }
        return out;
    }
};

} // namespace

class tst_ObjectType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OrgTest::registerTypes(); }
    void attributesAndDefaults();
    void schemaRoundTrip();
    void displayPath_data();
    void displayPath();
    void pathWalkIsBounded();
    void parentMustBeAnObjectType();
    void childTypes();
    void siblingStackKey_data();
    void siblingStackKey();
    void flattenedHierarchy_data();
    void flattenedHierarchy();
    void stackRanks_data();
    void stackRanks();
    void ranksAreCappedAt1023();
    void forDocumentMemo();
    void levelsCounts();
    void onePublishPerTurn();
    void trackingFollowsTheDocument();
};

void tst_ObjectType::attributesAndDefaults()
{
    std::unique_ptr<DocumentObject> created(DocumentObjectFactory::create("ObjectType"));
    auto *type = qobject_cast<ObjectType *>(created.get());
    QVERIFY(type);
    QCOMPARE(OrgTest::attributeNames(*type),
             QStringList({"Label",          "SortKey",         "ModifiedAt",
                          "StrokeColor",    "StrokeWidth",     "StrokeStyle",
                          "StrokeInherited", "UseClassStrokeColor", "FillColor",
                          "FillOpacity",    "UseClassFillColor", "FillType",
                          "FillTextureId",  "FillTextureFit",  "FillGradient",
                          "FillFilter",     "FillClip",        "IsClosed",
                          "Name",           "Description",     "Visibility",
                          "StackOrder",     "Parent",          "StrokeColour",
                          "FillColour",     "AttributeSchema"}));
    for (const Attribute *attribute : type->attributes()) {
        const bool structural = attribute->name() == QLatin1String("Name")
                                || attribute->name() == QLatin1String("Parent");
        QCOMPARE(attribute->isStructural(), structural);
    }
    const QVariantMap map = type->attributesToPersistentMap();
    QCOMPARE(map.value("Visibility").toDouble(), 1.0);
    QCOMPARE(map.value("StrokeColour").toInt(), qint32(0xFF000000u));
    QCOMPARE(map.value("FillColour").toInt(), -1);
    QCOMPARE(map.value("StackOrder").toInt(), 0);
    QVERIFY(!type->parentType());
}

void tst_ObjectType::schemaRoundTrip()
{
    ObjectType type;
    QVERIFY(type.attributeDefinitions().empty());
    AttributeDefinition leaf;
    leaf.key = QStringLiteral("weight");
    leaf.label = QStringLiteral("Weight");
    type.setAttributeDefinitions({leaf});
    QVERIFY(!type.attributeSchema().value().isEmpty());
    const auto back = type.attributeDefinitions();
    QCOMPARE(back.size(), size_t(1));
    QCOMPARE(back.front().key, QStringLiteral("weight"));
}

void tst_ObjectType::displayPath_data()
{
    QTest::addColumn<QStringList>("chain"); // top-level first
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");

    QTest::newRow("top level") << QStringList{"Hoist"} << "Hoist" << "Hoist";
    QTest::newRow("child") << QStringList{"Lighting Device", "Spot"} << "Lighting Device-Spot"
                           << "Lighting Device-Spot";
    QTest::newRow("shown names at every level")
        << QStringList{"Insert Drop", "Speaker- Active"} << "Insert Drop-Speaker- Active"
        << "Drop-Speaker - Active";
}

void tst_ObjectType::displayPath()
{
    QFETCH(QStringList, chain);
    QFETCH(QString, path);
    QFETCH(QString, shown);
    Document doc;
    ObjectType *type = nullptr;
    for (const QString &name : chain) {
        type = addType(doc, name, type);
    }
    QCOMPARE(type->displayPath(), path);
    QCOMPARE(type->shownDisplayPath(), shown);
}

void tst_ObjectType::pathWalkIsBounded()
{
    Document doc;
    ObjectType *type = nullptr;
    for (int i = 0; i < 70; ++i) {
        type = addType(doc, QStringLiteral("t%1").arg(i), type);
    }
    const QStringList levels = type->displayPath().split('-');
    QCOMPARE(levels.size(), 65);
    QCOMPARE(levels.first(), QStringLiteral("t5"));
    QCOMPARE(levels.last(), QStringLiteral("t69"));

    // A damaged file can make the hierarchy cyclic: the walk still ends.
    ObjectType *a = addType(doc, "A");
    ObjectType *b = addType(doc, "B", a);
    a->parentLink().setLink(b);
    QCOMPARE(a->displayPath().split('-').size(), 65);
    QVERIFY(ObjectType::flattenedHierarchy({a, b}, &ObjectType::siblingStackKey).empty());
    QVERIFY(ObjectType::stackRanks({a, b}, &ObjectType::siblingStackKey).isEmpty());
}

void tst_ObjectType::parentMustBeAnObjectType()
{
    Document doc;
    auto *layer = OrgTest::add<DesignLayer>(doc);
    layer->name().setValue("Layer");
    ObjectType *type = addType(doc, "Truss");
    type->parentLink().setLink(layer);
    QVERIFY(!type->parentType());
    QCOMPARE(type->displayPath(), QStringLiteral("Truss"));
    ObjectType *other = addType(doc, "Audio");
    const auto flat = ObjectType::flattenedHierarchy({type, other}, &ObjectType::siblingStackKey);
    QCOMPARE(flat.size(), size_t(2));
}

void tst_ObjectType::childTypes()
{
    ObjectType loose;
    QVERIFY(loose.childTypes().empty());

    Document doc;
    ObjectType *parent = addType(doc, "Lighting");
    ObjectType *c1 = addType(doc, "Spot", parent);
    ObjectType *c2 = addType(doc, "Wash", parent);
    addType(doc, "Profile", c1); // grandchild
    addType(doc, "Audio");
    auto *placed = OrgTest::add<OrgTest::Placed>(doc);
    placed->objectType.setLink(parent); // depends on the type but is no child type

    const auto children = parent->childTypes();
    QCOMPARE(QSet<ObjectType *>(children.begin(), children.end()), QSet<ObjectType *>({c1, c2}));
    QCOMPARE(children.size(), size_t(2));

    c2->parentLink().setLink(nullptr);
    QCOMPARE(parent->childTypes(), std::vector<ObjectType *>{c1});
}

void tst_ObjectType::siblingStackKey_data()
{
    QTest::addColumn<int>("stackOrder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("key");

    QTest::newRow("user type") << 2 << "Custom" << qint64(9);
    QTest::newRow("staging") << 0 << "Stage Deck" << qint64(0);
    QTest::newRow("lighting") << 0 << "Lighting Device" << qint64(2);
    QTest::newRow("lighting position") << 0 << "Lighting Position (Pipe)" << qint64(1);
    QTest::newRow("negative order") << -1 << "Hoist" << qint64(-3);
    QTest::newRow("no 32-bit overflow") << INT_MAX << "Laser" << 4 * qint64(INT_MAX) + 2;
}

void tst_ObjectType::siblingStackKey()
{
    QFETCH(int, stackOrder);
    QFETCH(QString, name);
    QFETCH(qint64, key);
    ObjectType type;
    type.stackOrder().setValue(stackOrder);
    type.name().setValue(name);
    QCOMPARE(ObjectType::siblingStackKey(&type), key);
}

void tst_ObjectType::flattenedHierarchy_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("parents");
    QTest::addColumn<QList<int>>("pass");     // indexes, in the order given to the function
    QTest::addColumn<QList<int>>("expected"); // indexes

    // 0 = P (key 2), 1 = C1 (5, child of P), 2 = C2 (3, child of P), 3 = R (1)
    QTest::newRow("roots and children by key")
        << QList<int>{2, 5, 3, 1} << QList<int>{-1, 0, 0, -1} << QList<int>{1, 2, 0, 3}
        << QList<int>{3, 0, 2, 1};
    QTest::newRow("equal keys by id") << QList<int>{1, 1, 1} << QList<int>{-1, -1, -1}
                                      << QList<int>{2, 0, 1} << QList<int>{0, 1, 2};
    QTest::newRow("parent outside the set makes a root")
        << QList<int>{0, 9, 1} << QList<int>{-1, 0, 1} << QList<int>{1, 2}
        << QList<int>{1, 2};
    QTest::newRow("repeats listed once") << QList<int>{1, 2} << QList<int>{-1, 0}
                                         << QList<int>{1, 0, 1, 0} << QList<int>{0, 1};
    QTest::newRow("mutual parents left out")
        << QList<int>{1, 1, 1} << QList<int>{1, 0, -1} << QList<int>{0, 1, 2} << QList<int>{2};
}

void tst_ObjectType::flattenedHierarchy()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, parents);
    QFETCH(QList<int>, pass);
    QFETCH(QList<int>, expected);
    Forest forest(keys, parents);
    std::vector<ObjectType *> given;
    for (int index : pass) {
        given.push_back(forest.types[size_t(index)]);
    }
    QCOMPARE(forest.indexesOf(ObjectType::flattenedHierarchy(given, forest.key())), expected);
}

void tst_ObjectType::stackRanks_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("parents");
    QTest::addColumn<QList<int>>("ranks"); // by index

    QTest::newRow("three roots") << QList<int>{1, 1, 2} << QList<int>{-1, -1, -1}
                                 << QList<int>{2, 2, 1};
    QTest::newRow("single") << QList<int>{7} << QList<int>{-1} << QList<int>{1};
    QTest::newRow("equal siblings share a level")
        << QList<int>{0, 5, 5} << QList<int>{-1, 0, 0} << QList<int>{2, 1, 1};
    // P, its child C, then Q: P and Q have equal keys but are not adjacent in the order.
    QTest::newRow("equal roots split by a child")
        << QList<int>{1, 1, 0} << QList<int>{-1, -1, 0} << QList<int>{3, 1, 2};
}

void tst_ObjectType::stackRanks()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, parents);
    QFETCH(QList<int>, ranks);
    Forest forest(keys, parents);
    const auto result = ObjectType::stackRanks(forest.types, forest.key());
    QCOMPARE(result.size(), ranks.size());
    QList<int> actual;
    for (const ObjectType *type : forest.types) {
        actual << result.value(type, -1);
    }
    QCOMPARE(actual, ranks);
}

void tst_ObjectType::ranksAreCappedAt1023()
{
    QList<int> keys;
    QList<int> parents;
    for (int i = 0; i < 1100; ++i) {
        keys << i;
        parents << -1;
    }
    Forest forest(keys, parents);
    const auto ranks = ObjectType::stackRanks(forest.types, forest.key());
    QCOMPARE(ranks.value(forest.types.front()), 1023);
    QCOMPARE(ranks.value(forest.types[1021]), 2);
    int ones = 0;
    for (int rank : ranks) {
        QVERIFY(rank >= 1 && rank <= 1023);
        ones += rank == 1 ? 1 : 0;
    }
    QCOMPARE(ones, 1100 - 1022);
}

void tst_ObjectType::forDocumentMemo()
{
    QVERIFY(!ObjectTypeStackRanks::forDocument(nullptr));
    auto first = std::make_unique<Document>();
    Document second;
    ObjectTypeStackRanks *a = ObjectTypeStackRanks::forDocument(first.get());
    QVERIFY(a);
    QCOMPARE(a->parent(), first.get());
    QCOMPARE(ObjectTypeStackRanks::forDocument(first.get()), a);
    ObjectTypeStackRanks *b = ObjectTypeStackRanks::forDocument(&second);
    QVERIFY(b && b != a);
    // Found again as the document's child once the memo points elsewhere.
    QCOMPARE(ObjectTypeStackRanks::forDocument(first.get()), a);
    QCOMPARE(first->findChildren<ObjectTypeStackRanks *>().size(), 1);
    first.reset();
    QCOMPARE(ObjectTypeStackRanks::forDocument(&second), b);
}

void tst_ObjectType::levelsCounts()
{
    Document doc;
    ObjectTypeStackRanks *ranks = ObjectTypeStackRanks::forDocument(&doc);
    QCOMPARE(ranks->current().typeLevels, 1);
    QCOMPARE(ranks->current().departmentLevels, 1);

    addType(doc, "A");
    addType(doc, "B");
    auto *d1 = OrgTest::add<Department>(doc);
    auto *d2 = OrgTest::add<Department>(doc);
    QCOMPARE(ranks->current().typeLevels, 3);
    QCOMPARE(ranks->current().departmentLevels, 2);
    d2->stackOrder().setValue(300);
    QCOMPARE(ranks->current().departmentLevels, 128);
    d2->stackOrder().setValue(4);
    QCOMPARE(ranks->current().departmentLevels, 5);
    d2->stackOrder().setValue(INT_MAX);
    QCOMPARE(ranks->current().departmentLevels, 128);
    doc.removeObjects({d1->id(), d2->id()});
    QCOMPARE(ranks->current().departmentLevels, 1);
}

void tst_ObjectType::onePublishPerTurn()
{
    Document doc;
    ObjectType *a = addType(doc, "Alpha");
    ObjectType *b = addType(doc, "Beta");
    ObjectTypeStackRanks *ranks = ObjectTypeStackRanks::forDocument(&doc);
    QSignalSpy spy(ranks, &ObjectTypeStackRanks::ranksChanged);

    // Nothing is queued before the first table exists.
    ObjectType *c = addType(doc, "Gamma");
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);

    const StackRankTable first = ranks->current();
    QCOMPARE(first.rankOf.size(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);

    // A burst that changes the ranks: one announcement on the next turn.
    c->name().setValue("Stage Deck"); // staging sorts first
    a->stackOrder().setValue(5);
    b->description().setValue("text");
    QCOMPARE(spy.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(ranks->current().rankOf.value(c), 3);
    QCOMPARE(ranks->current().rankOf.value(a), 1);

    // Changes that leave ranks and levels as they were announce nothing.
    b->description().setValue("other");
    b->name().setValue("Beta 2");
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

void tst_ObjectType::trackingFollowsTheDocument()
{
    Document doc;
    ObjectType *a = addType(doc, "A");
    ObjectTypeStackRanks *ranks = ObjectTypeStackRanks::forDocument(&doc);
    QCOMPARE(ranks->trackedTypes(), std::vector<ObjectType *>{a});
    ranks->current();

    doc.beginBulkAdd();
    auto *bulk = OrgTest::add<ObjectType>(doc);
    auto *department = OrgTest::add<Department>(doc);
    OrgTest::add<DesignLayer>(doc);
    doc.endBulkAdd();
    QCOMPARE(ranks->trackedTypes(), (std::vector<ObjectType *>{a, bulk}));
    QCOMPARE(ranks->trackedDepartments(), std::vector<Department *>{department});
    ranks->track(a); // a second track is ignored
    QCOMPARE(ranks->trackedTypes().size(), size_t(2));
    QCOMPARE(ranks->current().rankOf.size(), 2);

    QSignalSpy spy(ranks, &ObjectTypeStackRanks::ranksChanged);
    doc.removeObject(a->id());
    QCOMPARE(ranks->trackedTypes(), std::vector<ObjectType *>{bulk});
    QCOMPARE(ranks->current().rankOf.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

QTEST_GUILESS_MAIN(tst_ObjectType)
#include "tst_ObjectType.moc"
