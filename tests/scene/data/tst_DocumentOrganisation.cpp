// Protects the document's active organisation: how new objects get their container, layer,
// type and department, how containers are found, and the operations that create and rename
// layers, object types (also from "-"-joined paths, reusing existing branches) and
// departments, with their undo behaviour.

#include "OrgTestObjects.h"

#include "core/DocumentSystem.h"
#include "core/SystemDispatcher.h"
#include "core/Transaction.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;
using OrgTest::Holder;
using OrgTest::Placed;

namespace {

std::vector<ObjectType *> typesOf(const Document &doc)
{
    std::vector<ObjectType *> types;
    for (const auto &object : doc.objects()) {
        if (auto *type = qobject_cast<ObjectType *>(object.get())) {
            types.push_back(type);
        }
    }
    return types;
}

QStringList pathsOf(const Document &doc)
{
    QStringList paths;
    for (const ObjectType *type : typesOf(doc)) {
        paths << type->displayPath();
    }
    return paths;
}

class EditCounter : public DocumentSystem
{
public:
    unsigned eventMask() const override { return systemEventBit(SystemEventKind::AttributeEdited); }
    void onSystemEvent(Document &, const SystemEvent &event) override
    {
        edits << (event.attribute ? event.attribute->name() : QString());
    }
    QStringList edits;
};

} // namespace

class tst_DocumentOrganisation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OrgTest::registerTypes(); }
    void addObjectTypePath_data();
    void addObjectTypePath();
    void pathReusesExistingBranches();
    void childTypeTakesParentColours();
    void addDesignLayerTrimsActivatesAndUndoes();
    void addObjectTypeAndDepartment();
    void newObjectOrganisation_data();
    void newObjectOrganisation();
    void templateAddJoinsContainerFirst();
    void containerOf();
    void renamesStayOutOfHistory();
};

void tst_DocumentOrganisation::addObjectTypePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("created"); // display paths, in creation order
    QTest::addColumn<bool>("refused");

    QTest::newRow("double dash and spaces") << " Lighting -- Spot " << QStringList{"Lighting", "Lighting-Spot"} << false;
    QTest::newRow("three levels") << "A-B-C" << QStringList{"A", "A-B", "A-B-C"} << false;
    QTest::newRow("lone dash") << "-" << QStringList{"-"} << false;
    QTest::newRow("dashes and spaces") << " - - " << QStringList{"- -"} << false;
    QTest::newRow("one level") << "  Hoist " << QStringList{"Hoist"} << false;
    QTest::newRow("seed name with dash") << "Speaker- Active" << QStringList{"Speaker", "Speaker-Active"} << false;
    QTest::newRow("spaces only") << "   " << QStringList{} << true;
    QTest::newRow("empty") << "" << QStringList{} << true;
}

void tst_DocumentOrganisation::addObjectTypePath()
{
    QFETCH(QString, path);
    QFETCH(QStringList, created);
    QFETCH(bool, refused);
    Document doc;
    QSignalSpy activeChanged(&doc, &Document::activeObjectTypeChanged);
    if (refused) {
        QTest::ignoreMessage(QtWarningMsg, "Document::addObjectTypePath: refusing to create an "
                                           "object type with an empty name");
    }
    DocumentObject *deepest = doc.addObjectTypePath(path);
    QCOMPARE(pathsOf(doc), created);
    if (refused) {
        QVERIFY(!deepest);
        QCOMPARE(activeChanged.count(), 0);
        return;
    }
    QCOMPARE(deepest, static_cast<DocumentObject *>(typesOf(doc).back()));
    QCOMPARE(doc.activeObjectType(), deepest);
    QCOMPARE(activeChanged.count(), 1);
}

void tst_DocumentOrganisation::pathReusesExistingBranches()
{
    Document doc;
    DocumentObject *first = doc.addObjectTypePath(QStringLiteral("Lighting-Spot"));
    QCOMPARE(typesOf(doc).size(), size_t(2));
    doc.setActiveObjectType(nullptr);
    DocumentObject *again = doc.addObjectTypePath(QStringLiteral(" Lighting - Spot"));
    QCOMPARE(again, first);
    QCOMPARE(typesOf(doc).size(), size_t(2));
    QCOMPARE(doc.activeObjectType(), first);

    // Reuse is per level and parent: a new leaf joins the existing branch, another case or
    // another parent makes new types.
    doc.addObjectTypePath(QStringLiteral("Lighting-Wash"));
    doc.addObjectTypePath(QStringLiteral("lighting"));
    ObjectType *spot = qobject_cast<ObjectType *>(first);
    doc.addObjectTypePath(QStringLiteral("Lighting"), spot);
    QCOMPARE(pathsOf(doc), QStringList({"Lighting", "Lighting-Spot", "Lighting-Wash", "lighting",
                                        "Lighting-Spot-Lighting"}));
    const size_t count = typesOf(doc).size();
    QCOMPARE(doc.addObjectTypePath(QStringLiteral("Spot-Lighting"), spot->parentType()),
             static_cast<DocumentObject *>(typesOf(doc).back()));
    QCOMPARE(typesOf(doc).size(), count);
}

void tst_DocumentOrganisation::childTypeTakesParentColours()
{
    Document doc;
    auto *root = qobject_cast<ObjectType *>(doc.addObjectTypePath(QStringLiteral("Rigging")));
    root->strokeColour().setValue(qint32(0xFF102030u));
    root->fillColour().setValue(qint32(0x80405060u));
    doc.openTransaction(QStringLiteral("New Object Type"));
    auto *leaf = qobject_cast<ObjectType *>(doc.addObjectTypePath(QStringLiteral("Rigging-Hoist-Chain")));
    doc.commitTransaction();
    QVERIFY(leaf);
    QCOMPARE(leaf->strokeColour().value(), qint32(0xFF102030u));
    QCOMPARE(leaf->fillColour().value(), qint32(0x80405060u));
    QCOMPARE(leaf->parentType()->strokeColour().value(), qint32(0xFF102030u));
    QCOMPARE(leaf->parentType()->parentType(), root);

    doc.undo();
    QCOMPARE(pathsOf(doc), QStringList{"Rigging"});
}

void tst_DocumentOrganisation::addDesignLayerTrimsActivatesAndUndoes()
{
    Document doc;
    QTest::ignoreMessage(QtWarningMsg, "Document::addDesignLayer: refusing to create a design "
                                       "layer with an empty name");
    QVERIFY(!doc.addDesignLayer(QStringLiteral("  \t ")));
    QVERIFY(doc.objects().empty());

    auto *base = qobject_cast<DesignLayer *>(doc.addDesignLayer(QStringLiteral("Base")));
    QVERIFY(base);
    QCOMPARE(doc.activeDesignLayer(), base);

    QSignalSpy activeChanged(&doc, &Document::activeDesignLayerChanged);
    doc.openTransaction(QStringLiteral("New Design Layer"));
    auto *layer = qobject_cast<DesignLayer *>(doc.addDesignLayer(QStringLiteral("  Truss  ")));
    doc.commitTransaction();
    QVERIFY(layer);
    QCOMPARE(layer->name().value(), QStringLiteral("Truss"));
    QCOMPARE(doc.activeDesignLayer(), layer);
    QCOMPARE(activeChanged.count(), 1);

    const UniqueId layerId = layer->id();
    doc.undo();
    QVERIFY(!doc.findObject(layerId));
    QCOMPARE(doc.activeDesignLayer(), base);
    doc.redo();
    QCOMPARE(doc.activeDesignLayer(), doc.findObject(layerId));
}

void tst_DocumentOrganisation::addObjectTypeAndDepartment()
{
    Document doc;
    DocumentObject *type = doc.addObjectType(QStringLiteral(" Spot-Light "));
    QCOMPARE(qobject_cast<ObjectType *>(type)->name().value(), QStringLiteral(" Spot-Light "));
    QCOMPARE(doc.activeObjectType(), type);

    QTest::ignoreMessage(QtWarningMsg, "Document::addDepartment: refusing to create a department "
                                       "with an empty name");
    QVERIFY(!doc.addDepartment(QString()));
    QSignalSpy activeChanged(&doc, &Document::activeDepartmentChanged);
    auto *department = qobject_cast<Department *>(doc.addDepartment(QStringLiteral(" Audio ")));
    QVERIFY(department);
    QCOMPARE(department->name().value(), QStringLiteral("Audio"));
    QCOMPARE(doc.activeDepartment(), department);
    QCOMPARE(activeChanged.count(), 1);
}

void tst_DocumentOrganisation::newObjectOrganisation_data()
{
    QTest::addColumn<int>("container");   // 0 none, 1 holder outside design organisation, 2 holder using it
    QTest::addColumn<bool>("activeLayer");
    QTest::addColumn<bool>("explicitArgs"); // layer and type passed to addObject
    QTest::addColumn<QString>("expected");  // layer, type, department, member, assignments

    QTest::newRow("active organisation") << 0 << true << false << "L T D - 1";
    QTest::newRow("explicit layer and type win") << 0 << true << true << "L2 T2 D - 1";
    QTest::newRow("no layer anywhere") << 0 << false << false << "- T D - 0";
    QTest::newRow("explicit without active layer") << 0 << false << true << "L2 T2 D - 1";
    QTest::newRow("group outside design organisation") << 1 << true << true << "- - - M 1";
    QTest::newRow("group using design organisation") << 2 << true << false << "L T D M 1";
}

void tst_DocumentOrganisation::newObjectOrganisation()
{
    QFETCH(int, container);
    QFETCH(bool, activeLayer);
    QFETCH(bool, explicitArgs);
    QFETCH(QString, expected);

    Document doc;
    DocumentObject *layer = doc.addDesignLayer(QStringLiteral("L"));
    DocumentObject *layer2 = doc.addDesignLayer(QStringLiteral("L2"));
    DocumentObject *type2 = doc.addObjectType(QStringLiteral("T2"));
    DocumentObject *type = doc.addObjectType(QStringLiteral("T"));
    DocumentObject *department = doc.addDepartment(QStringLiteral("D"));
    doc.setActiveDesignLayer(activeLayer ? layer : nullptr);
    Holder *holder = nullptr;
    if (container > 0) {
        holder = OrgTest::add<Holder>(doc);
        holder->designOrganisation = container == 2;
        doc.setActiveContainer(holder);
    }

    Placed *placed = explicitArgs ? doc.addObject<Placed>(layer2, type2) : doc.addObject<Placed>();
    QCOMPARE(doc.findObject(placed->id()), placed);
    QCOMPARE(placed->document(), &doc);

    const auto nameOf = [](const AttributeLink &link) {
        DocumentObject *target = link.target();
        return target ? target->attributeByName(QStringLiteral("Name"))->toVariant().toString()
                      : QStringLiteral("-");
    };
    const QString actual = QStringList{nameOf(placed->designLayer), nameOf(placed->objectType),
                                       nameOf(placed->department),
                                       holder && holder->containsMember(placed) ? "M" : "-",
                                       QString::number(placed->assigned)}
                               .join(' ');
    QCOMPARE(actual, expected);
    Q_UNUSED(department);
    Q_UNUSED(type);
}

void tst_DocumentOrganisation::templateAddJoinsContainerFirst()
{
    Document doc;
    auto *holder = OrgTest::add<Holder>(doc);
    doc.setActiveContainer(holder);
    doc.openTransaction(QStringLiteral("Draw"));
    Placed *placed = doc.addObject<Placed>();
    auto *layer = doc.addObject<DesignLayer>(); // not accepted by the holder
    doc.commitTransaction();
    QVERIFY(holder->containsMember(placed));
    QVERIFY(!holder->containsMember(layer));
    QCOMPARE(doc.containerOf(placed), holder);

    const UniqueId placedId = placed->id();
    doc.undo();
    QVERIFY(!doc.findObject(placedId));
    QVERIFY(holder->members.toVariant().toList().isEmpty());
    doc.redo();
    QVERIFY(holder->containsMember(doc.findObject(placedId)));
}

void tst_DocumentOrganisation::containerOf()
{
    Document doc;
    auto *holder = OrgTest::add<Holder>(doc);
    auto *member = OrgTest::add<Placed>(doc);
    auto *loose = OrgTest::add<Placed>(doc);
    auto *referrer = OrgTest::add<Placed>(doc);
    holder->addMember(member);
    referrer->objectType.setLink(loose); // refers to it without holding it
    QCOMPARE(doc.containerOf(member), holder);
    QVERIFY(!doc.containerOf(loose));
    QVERIFY(!doc.containerOf(nullptr));
}

void tst_DocumentOrganisation::renamesStayOutOfHistory()
{
    Document doc;
    auto *counter = new EditCounter;
    doc.systems()->adopt(std::unique_ptr<DocumentSystem>(counter));
    auto *layer = qobject_cast<DesignLayer *>(doc.addDesignLayer(QStringLiteral("Layer")));
    auto *type = qobject_cast<ObjectType *>(doc.addObjectType(QStringLiteral("Type")));
    doc.setModified(false);
    doc.clearUndos();
    counter->edits.clear();
    const double layerTime = layer->modifiedAt().value();
    QSignalSpy changed(layer, &DocumentObject::objectChanged);

    doc.renameDesignLayer(layer, QStringLiteral("  Rigging "));
    QCOMPARE(layer->name().value(), QStringLiteral("  Rigging "));
    QCOMPARE(layer->modifiedAt().value(), layerTime);
    QCOMPARE(changed.count(), 0);

    const quint64 generation = structuralGeneration();
    doc.renameObjectType(type, QStringLiteral("Hoist"));
    QCOMPARE(type->name().value(), QStringLiteral("Hoist"));
    QVERIFY(structuralGeneration() > generation);
    const quint64 afterType = structuralGeneration();
    doc.renameDesignLayer(layer, QStringLiteral("Other"));
    QCOMPARE(structuralGeneration(), afterType);

    QCOMPARE(counter->edits, QStringList({"Name", "Name", "Name"}));
    QVERIFY(!doc.isModified());
    QVERIFY(doc.undoStack().empty());

    doc.renameDesignLayer(nullptr, QStringLiteral("x"));
    doc.renameObjectType(OrgTest::add<Holder>(doc), QStringLiteral("x")); // has no Name
    QCOMPARE(counter->edits.size(), 3);
}

QTEST_GUILESS_MAIN(tst_DocumentOrganisation)
#include "tst_DocumentOrganisation.moc"
