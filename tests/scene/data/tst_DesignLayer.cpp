// Protects the stacking of the design canvas: a layer's attributes, minted keys that always
// land on top, the four moves among siblings (worked examples, UniqueId tie-break, only moved
// keys rewritten) and that a move is one undoable change inside the caller's transaction.

#include "OrgTestObjects.h"

#include "core/SortKey.h"
#include "core/Transaction.h"
#include "scene/data/DesignLayer.h"

#include <QTest>

using namespace Tavrin;
using OrgTest::Placed;

namespace {

Placed *placed(Document &doc, const QString &key, DesignLayer *layer = nullptr)
{
    auto *object = OrgTest::add<Placed>(doc);
    object->sortKey().fromVariant(key);
    if (layer) {
        object->designLayer.setLink(layer);
    }
    return object;
}

QStringList keysOf(const std::vector<Placed *> &objects)
{
    QStringList keys;
    for (const Placed *object : objects) {
        keys << object->sortKey().value();
    }
    return keys;
}

UniqueId idNumber(int n)
{
    return UniqueId(QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'))));
}

} // namespace

class tst_DesignLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OrgTest::registerTypes(); }
    void attributesAndDefaults();
    void mintOnEmptyLayerAndWithoutDocument();
    void mintContinuesFromCacheUntilCleared();
    void moves_data();
    void moves();
    void equalKeysStackByUniqueId();
    void moveWithoutSiblingsRecordsNothing();
    void moveIsOneUndoStep();
};

void tst_DesignLayer::attributesAndDefaults()
{
    std::unique_ptr<DocumentObject> created(DocumentObjectFactory::create("DesignLayer"));
    auto *layer = qobject_cast<DesignLayer *>(created.get());
    QVERIFY(layer);
    QCOMPARE(layer->typeName(), QStringLiteral("DesignLayer"));
    QCOMPARE(OrgTest::attributeNames(*layer),
             QStringList({"Label", "SortKey", "ModifiedAt", "Name", "Description", "Visibility",
                          "Locked", "StackOrder", "DesignLayerScale", "Type"}));
    QCOMPARE(layer->visibility().value(), 1.0);
    QCOMPARE(layer->designLayerScale().value(), 1.0);
    QCOMPARE(layer->locked().value(), false);
    QCOMPARE(layer->stackOrder().value(), 0);
    QVERIFY(!layer->sortKeyCacheValid);
    for (const Attribute *attribute : layer->attributes()) {
        QVERIFY2(!attribute->isStructural(), qPrintable(attribute->name()));
        QCOMPARE(attribute->modifiedTime(), 0u);
    }
}

void tst_DesignLayer::mintOnEmptyLayerAndWithoutDocument()
{
    Document doc;
    auto *layer = OrgTest::add<DesignLayer>(doc);
    placed(doc, "zz"); // on no layer: not looked at
    QCOMPARE(layer->mintSortKey(&doc), QStringLiteral("a1"));
    QCOMPARE(layer->mintSortKey(&doc), QStringLiteral("a2"));
    QCOMPARE(layer->mintSortKey(&doc), QStringLiteral("a3"));

    DesignLayer loose;
    QCOMPARE(loose.mintSortKey(nullptr), QStringLiteral("a1"));
    QVERIFY(loose.sortKeyCacheValid);
}

void tst_DesignLayer::mintContinuesFromCacheUntilCleared()
{
    Document doc;
    auto *layer = OrgTest::add<DesignLayer>(doc);
    auto *other = OrgTest::add<DesignLayer>(doc);
    placed(doc, "a2", layer);
    placed(doc, "a7", layer);
    placed(doc, "a9", other);
    Placed *mover = placed(doc, "ac", other);

    QCOMPARE(layer->mintSortKey(&doc), QStringLiteral("a8"));
    mover->designLayer.setLink(layer);
    QCOMPARE(layer->mintSortKey(&doc), QStringLiteral("a9"));
    layer->sortKeyCacheValid = false;
    QCOMPARE(layer->mintSortKey(&doc), QStringLiteral("ad"));
}

void tst_DesignLayer::moves_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<QStringList>("keys");    // the siblings' keys, in the order passed
    QTest::addColumn<QList<int>>("moving");   // indexes into the siblings
    QTest::addColumn<QStringList>("expected");

    const QStringList abc{"a1", "a2", "a3"};
    QTest::newRow("front bottom") << "front" << abc << QList<int>{0}
                                  << QStringList{"a4", "a2", "a3"};
    QTest::newRow("front all keeps order") << "front" << abc << QList<int>{0, 1, 2} << abc;
    QTest::newRow("front keeps mutual order of unsorted input")
        << "front" << QStringList{"a3", "a1", "a2"} << QList<int>{0, 1}
        << QStringList{"a4", "a3", "a2"};
    QTest::newRow("back top") << "back" << abc << QList<int>{2} << QStringList{"a1", "a2", "4"};
    QTest::newRow("back top two") << "back" << abc << QList<int>{1, 2}
                                  << QStringList{"a1", "4", "7"};
    QTest::newRow("back all") << "back" << abc << QList<int>{2, 0, 1} << abc;
    QTest::newRow("forward top unchanged") << "forward" << abc << QList<int>{2} << abc;
    QTest::newRow("forward bottom") << "forward" << abc << QList<int>{0}
                                    << QStringList{"a2h", "a2", "a3"};
    QTest::newRow("forward two share a key") << "forward" << abc << QList<int>{0, 1}
                                             << QStringList{"a4", "a4", "a3"};
    QTest::newRow("backward bottom unchanged") << "backward" << abc << QList<int>{0} << abc;
    QTest::newRow("backward top") << "backward" << abc << QList<int>{2}
                                  << QStringList{"a1", "a2", "a1h"};
    QTest::newRow("backward two share a key") << "backward" << abc << QList<int>{1, 2}
                                              << QStringList{"a1", "4", "4"};
    QTest::newRow("empty moving") << "front" << abc << QList<int>{} << abc;
}

void tst_DesignLayer::moves()
{
    QFETCH(QString, move);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, moving);
    QFETCH(QStringList, expected);

    Document doc;
    std::vector<Placed *> siblings;
    for (const QString &key : keys) {
        siblings.push_back(placed(doc, key));
    }
    std::vector<Placed *> moved;
    for (int index : moving) {
        moved.push_back(siblings[size_t(index)]);
    }
    if (move == QLatin1String("front")) {
        DesignLayer::sendToFrontAmong(siblings, moved);
    } else if (move == QLatin1String("back")) {
        DesignLayer::sendToBackAmong(siblings, moved);
    } else if (move == QLatin1String("forward")) {
        DesignLayer::bringForwardAmong(siblings, moved);
    } else {
        DesignLayer::sendBackwardAmong(siblings, moved);
    }
    QCOMPARE(keysOf(siblings), expected);
}

void tst_DesignLayer::equalKeysStackByUniqueId()
{
    Document doc;
    // Added in the opposite order of their ids, so list order cannot pass for the tie-break.
    auto high = std::make_unique<Placed>();
    high->setId(idNumber(9));
    high->sortKey().fromVariant(QStringLiteral("a1"));
    auto low = std::make_unique<Placed>();
    low->setId(idNumber(2));
    low->sortKey().fromVariant(QStringLiteral("a1"));
    auto *h = static_cast<Placed *>(doc.addObject(std::move(high)));
    auto *l = static_cast<Placed *>(doc.addObject(std::move(low)));
    Placed *top = placed(doc, "a2");

    QVERIFY(DesignLayer::stacksBefore(l, h));
    QVERIFY(!DesignLayer::stacksBefore(h, l));
    QVERIFY(DesignLayer::stacksBefore(h, top));

    DesignLayer::sendToFrontAmong(std::vector<Placed *>{h, top, l}, std::vector<Placed *>{h, l});
    QCOMPARE(l->sortKey().value(), QStringLiteral("a3"));
    QCOMPARE(h->sortKey().value(), QStringLiteral("a4"));
}

void tst_DesignLayer::moveWithoutSiblingsRecordsNothing()
{
    Document doc;
    Placed *a = placed(doc, "a1");
    Placed *b = placed(doc, "a2");
    Placed *stranger = placed(doc, "a3");
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Bring to Front"));
    DesignLayer::sendToFrontAmong(std::vector<Placed *>{a, b}, std::vector<Placed *>{stranger});
    DesignLayer::sendToBackAmong(std::vector<Placed *>{a, b}, std::vector<Placed *>{});
    QVERIFY(doc.currentTransaction()->isEmpty());
    doc.commitTransaction();
    QVERIFY(doc.undoStack().empty());
    QVERIFY(!doc.isModified());
    QCOMPARE(keysOf({a, b, stranger}), QStringList({"a1", "a2", "a3"}));
}

void tst_DesignLayer::moveIsOneUndoStep()
{
    Document doc;
    Placed *a = placed(doc, "a1");
    Placed *b = placed(doc, "a2");
    Placed *c = placed(doc, "a3");
    const std::vector<Placed *> all{a, b, c};

    doc.openTransaction(QStringLiteral("Send to Back"));
    DesignLayer::sendToBackAmong(all, std::vector<Placed *>{b, c});
    doc.commitTransaction();
    QCOMPARE(doc.undoStackNames(), QStringList{"Send to Back"});
    QCOMPARE(keysOf(all), QStringList({"a1", "4", "7"}));

    doc.undo();
    QCOMPARE(keysOf(all), QStringList({"a1", "a2", "a3"}));

    // Without a transaction the keys still change, and there is nothing to undo.
    doc.clearUndos();
    DesignLayer::sendToFrontAmong(all, std::vector<Placed *>{a});
    QCOMPARE(a->sortKey().value(), QStringLiteral("a4"));
    QVERIFY(doc.undoStack().empty());
}

QTEST_GUILESS_MAIN(tst_DesignLayer)
#include "tst_DesignLayer.moc"
