// Merging another document compares only authored content, lists differences in a stable
// order, and applies the chosen ones as one undoable step without losing current values.

#include "core/AttributeBool.h"
#include "core/AttributeDefinition.h"
#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeLink.h"
#include "core/AttributeLinkList.h"
#include "core/AttributeString.h"
#include "core/Document.h"
#include "core/DocumentObjectFactory.h"
#include "core/VariantCompare.h"
#include "scene/data/Asset.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/merge/MergeEngine.h"
#include "scene/objects/2d/DataTagInstance.h"
#include "scene/objects/SceneObject.h"
#include "scene/objects/SceneObjectTypes.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace Tavrin;

namespace {

// A placed object with one attribute of each kind the comparison treats differently.
class MergeProbe : public SceneObject
{
    Q_OBJECT

public:
    MergeProbe()
    {
        addAttribute(&m_width, QStringLiteral("Width"));
        addAttribute(&m_startAngle, QStringLiteral("StartAngle"));
        addAttribute(&m_strokeWidth, QStringLiteral("StrokeWidth"));
        addAttribute(&m_strokeStyle, QStringLiteral("strokeStyle"));
        addAttribute(&m_fillColor, QStringLiteral("FillColor"));
        addAttribute(&m_useClassStroke, QStringLiteral("UseClassStrokeColor"));
        addAttribute(&m_note, QStringLiteral("Note"));
        addAttribute(&m_target, QStringLiteral("Target"));
        addAttribute(&m_members, QStringLiteral("Members"));
    }
    QString typeName() const override { return QStringLiteral("MergeProbe"); }

    AttributeFloat m_width{1.0};
    AttributeFloat m_startAngle{0.5};
    AttributeFloat m_strokeWidth{0.25};
    AttributeString m_strokeStyle{QStringLiteral("solid")};
    AttributeInt m_fillColor{0};
    AttributeBool m_useClassStroke{true};
    AttributeString m_note;
    AttributeLink m_target;
    AttributeLinkList m_members;
};

// A type the factory has never heard of, as a newer program's file may hold.
class StrangeProbe : public MergeProbe
{
    Q_OBJECT

public:
    QString typeName() const override { return QStringLiteral("NoSuchMergeType"); }
};

UniqueId idOf(int n)
{
    return UniqueId::fromString(
        QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Values are set before the object joins the document so that nothing is stamped.
template <class T = MergeProbe> T *addProbe(Document &doc, int n, const QString &label = QString())
{
    auto probe = std::make_unique<T>();
    probe->setId(idOf(n));
    probe->label().fromVariant(label);
    return static_cast<T *>(doc.addObject(std::move(probe)));
}

MergeProbe *probeIn(const Document &doc, int n)
{
    return qobject_cast<MergeProbe *>(doc.findObject(idOf(n)));
}

AttributeDefinition leaf(const QString &key, AttributeType type)
{
    AttributeDefinition definition;
    definition.key = key;
    definition.type = type;
    return definition;
}

} // namespace

class tst_MergeEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nullDocuments();
    void comparedValues_data();
    void comparedValues();
    void deltaPresentation_data();
    void deltaPresentation();
    void entryOrderAndLabels();
    void autoResolveByTime_data();
    void autoResolveByTime();
    void derivedChildrenAndEditHosts();
    void applyIsOneUndoStep();
    void linkListsGrowAndLinksResolve();
    void missingIncomingAttributeKeepsCurrentValue_data();
    void missingIncomingAttributeKeepsCurrentValue();
    void unknownTypeIsSkipped();
};

void tst_MergeEngine::initTestCase()
{
    registerSceneDataTypes();
    registerSceneObjectTypes();
    DocumentObjectFactory::registerType(QStringLiteral("MergeProbe"),
                                        [] { return new MergeProbe; });
    DocumentObjectFactory::registerType(QStringLiteral("DataTagInstance"),
                                        [] { return new DataTagInstance; });
}

void tst_MergeEngine::nullDocuments()
{
    Document doc;
    addProbe(doc, 1);
    QVERIFY(MergeEngine::diff(nullptr, &doc).isEmpty());
    QVERIFY(MergeEngine::diff(&doc, nullptr).isEmpty());
    MergeResult any;
    QCOMPARE(MergeEngine::apply(&doc, nullptr, any), 0);
    QCOMPARE(MergeEngine::apply(nullptr, &doc, any), 0);
    QVERIFY(doc.undoStackNames().isEmpty());
}

void tst_MergeEngine::comparedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("currentValue");
    QTest::addColumn<QVariant>("incomingValue");
    QTest::addColumn<bool>("differs");

    QTest::newRow("equal") << "Width" << QVariant(1.0) << QVariant(1.0) << false;
    QTest::newRow("ModifiedAt ignored")
        << "ModifiedAt" << QVariant(1000.0) << QVariant(2000.0) << false;
    QTest::newRow("SortKey ignored") << "SortKey" << QVariant("a0") << QVariant("b0") << false;
    QTest::newRow("float within tolerance")
        << "Width" << QVariant(1.0) << QVariant(1.0000005) << false;
    QTest::newRow("float beyond tolerance")
        << "Width" << QVariant(1.0) << QVariant(1.000002) << true;
    QTest::newRow("angle within its tolerance")
        << "StartAngle" << QVariant(0.5) << QVariant(0.5 + 5e-10) << false;
    QTest::newRow("angle beyond its tolerance")
        << "StartAngle" << QVariant(0.5) << QVariant(0.5 + 1e-8) << true;
    QTest::newRow("vector within tolerance")
        << "Location" << QVariant(QVariantList{1.0, 2.0, 3.0})
        << QVariant(QVariantList{1.0, 2.0 + 5e-7, 3.0}) << false;
    QTest::newRow("text") << "Note" << QVariant("a") << QVariant("b") << true;
    QTest::newRow("link list only") << "Members" << QVariant(QVariantList{})
                                    << QVariant(QVariantList{idOf(1).toString()}) << false;
}

void tst_MergeEngine::comparedValues()
{
    QFETCH(QString, name);
    QFETCH(QVariant, currentValue);
    QFETCH(QVariant, incomingValue);
    QFETCH(bool, differs);

    Document current;
    Document incoming;
    addProbe(current, 1)->attributeByName(name)->fromVariant(currentValue);
    addProbe(incoming, 1)->attributeByName(name)->fromVariant(incomingValue);

    const MergeResult result = MergeEngine::diff(&current, &incoming);
    QCOMPARE(result.objects.size(), differs ? 1 : 0);
    if (differs) {
        QCOMPARE(result.objects.first().kind, ObjectDiff::Conflict);
        QCOMPARE(result.objects.first().deltas.size(), 1);
        QCOMPARE(result.objects.first().deltas.first().name, name);
    }
}

void tst_MergeEngine::deltaPresentation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("incomingValue");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("isColour");

    QTest::newRow("Location") << "Location" << QVariant(QVariantList{5.0, 0.0, 0.0}) << "Position"
                              << "Transform" << false;
    QTest::newRow("StrokeWidth") << "StrokeWidth" << QVariant(2.0) << "StrokeWidth"
                                 << "Stroke" << false;
    QTest::newRow("lower-case stroke") << "strokeStyle" << QVariant("dash") << "strokeStyle"
                                       << "" << false;
    QTest::newRow("FillColor") << "FillColor" << QVariant(0x00ff00) << "FillColor"
                               << "Fill" << true;
    QTest::newRow("UseClassStrokeColor")
        << "UseClassStrokeColor" << QVariant(false) << "UseClassStrokeColor"
        << "Stroke" << true;
}

void tst_MergeEngine::deltaPresentation()
{
    QFETCH(QString, name);
    QFETCH(QVariant, incomingValue);
    QFETCH(QString, displayName);
    QFETCH(QString, group);
    QFETCH(bool, isColour);

    Document current;
    Document incoming;
    MergeProbe *mine = addProbe(current, 1);
    addProbe(incoming, 1)->attributeByName(name)->fromVariant(incomingValue);
    mine->attributeByName(name)->setModifiedTime(11);

    const MergeResult result = MergeEngine::diff(&current, &incoming);
    QCOMPARE(result.objects.size(), 1);
    const AttributeDelta delta = result.objects.first().deltas.value(0);
    QCOMPARE(delta.displayName, displayName);
    QCOMPARE(delta.group, group);
    QCOMPARE(delta.isColour, isColour);
    QVERIFY(variantsEqual(delta.currentValue, mine->attributeByName(name)->toVariant()));
    QCOMPARE(delta.currentModified, 11u);
    QVERIFY(!delta.decided);
    QVERIFY(!delta.takeIncoming);
}

void tst_MergeEngine::entryOrderAndLabels()
{
    Document current;
    Document incoming;
    addProbe(current, 1, QStringLiteral("Only here"));
    MergeProbe *both = addProbe(current, 2, QStringLiteral("Both"));
    MergeProbe *same = addProbe(current, 3, QStringLiteral("Cee"));
    addProbe(incoming, 4);
    MergeProbe *bothIn = addProbe(incoming, 2, QStringLiteral("Both"));
    addProbe(incoming, 3, QStringLiteral("Cee"));
    addProbe(incoming, 5, QStringLiteral("Eee"));

    both->m_target.setLink(same);
    bothIn->m_target.setLink(incoming.findObject(idOf(5)));
    bothIn->m_note.fromVariant(QStringLiteral("changed"));
    // Present only on the incoming side: listed after the shared attributes.
    bothIn->addDynamicAttribute(leaf(QStringLiteral("Rating"), AttributeType::Int))->fromVariant(4);

    const MergeResult result = MergeEngine::diff(&current, &incoming);
    QCOMPARE(result.objects.size(), 4);
    const QList<ObjectDiff::Kind> kinds{ObjectDiff::Kept, ObjectDiff::Conflict, ObjectDiff::Added,
                                        ObjectDiff::Added};
    const QList<int> ids{1, 2, 4, 5};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(result.objects[i].kind, kinds[i]);
        QCOMPARE(result.objects[i].id, idOf(ids[i]));
    }
    QCOMPARE(result.objects[0].label, QStringLiteral("Only here"));
    QVERIFY(result.objects[0].current && !result.objects[0].incoming);
    QCOMPARE(result.objects[2].label, QStringLiteral("MergeProbe"));
    QVERIFY(!result.objects[2].current && result.objects[2].incoming);

    const QList<AttributeDelta> &deltas = result.objects[1].deltas;
    QStringList names;
    for (const AttributeDelta &delta : deltas) {
        names << delta.name;
    }
    QCOMPARE(names, (QStringList{"Note", "Target", "Rating"}));
    QCOMPARE(deltas[1].currentLinkLabel, QStringLiteral("Cee"));
    QCOMPARE(deltas[1].incomingLinkLabel, QStringLiteral("Eee"));
    QVERIFY(!deltas[2].currentValue.isValid());
    QCOMPARE(deltas[2].incomingValue.toInt(), 4);
}

void tst_MergeEngine::autoResolveByTime_data()
{
    QTest::addColumn<double>("currentTime");
    QTest::addColumn<double>("incomingTime");
    QTest::addColumn<bool>("takeIncoming");

    QTest::newRow("current time unknown") << 0.0 << 200.0 << false;
    QTest::newRow("incoming newer") << 100.0 << 200.0 << true;
    QTest::newRow("incoming older") << 200.0 << 100.0 << false;
}

void tst_MergeEngine::autoResolveByTime()
{
    QFETCH(double, currentTime);
    QFETCH(double, incomingTime);
    QFETCH(bool, takeIncoming);

    Document current;
    Document incoming;
    MergeProbe *mine = addProbe(current, 1);
    MergeProbe *theirs = addProbe(incoming, 1);
    theirs->m_width.fromVariant(9.0);
    theirs->addDynamicAttribute(leaf(QStringLiteral("Rating"), AttributeType::Int));
    mine->modifiedAt().fromVariant(currentTime);
    theirs->modifiedAt().fromVariant(incomingTime);

    MergeEngine::Options options;
    options.autoResolveByTime = true;
    const MergeResult result = MergeEngine::diff(&current, &incoming, options);
    QCOMPARE(result.objects.size(), 1);
    const QList<AttributeDelta> &deltas = result.objects.first().deltas;
    QCOMPARE(deltas.size(), 2);
    QCOMPARE(deltas[0].name, QStringLiteral("Width"));
    QVERIFY(deltas[0].decided);
    QCOMPARE(deltas[0].takeIncoming, takeIncoming);
    // Nothing of the current object is lost by taking an attribute it lacks.
    QCOMPARE(deltas[1].name, QStringLiteral("Rating"));
    QVERIFY(deltas[1].decided);
    QVERIFY(deltas[1].takeIncoming);
}

void tst_MergeEngine::derivedChildrenAndEditHosts()
{
    Document current;
    Document incoming;
    auto *tag =
        static_cast<DataTagInstance *>(incoming.addObject(std::make_unique<DataTagInstance>()));
    MergeProbe *child = addProbe(incoming, 7, QStringLiteral("Tag text"));
    tag->addChild(child);
    Asset *host = static_cast<Asset *>(incoming.addObject(std::make_unique<Asset>()));
    host->setProperty("tavrinTransientEditHost", true);
    QVERIFY(MergeEngine::isDerivedCompositeChild(child));
    QVERIFY(!MergeEngine::isDerivedCompositeChild(tag));

    const MergeResult result = MergeEngine::diff(&current, &incoming);
    QCOMPARE(result.objects.size(), 1);
    QCOMPARE(result.objects.first().id, tag->id());
    QCOMPARE(result.objects.first().kind, ObjectDiff::Added);

    QCOMPARE(MergeEngine::apply(&current, &incoming, result), 2);
    auto *createdTag = qobject_cast<DataTagInstance *>(current.findObject(tag->id()));
    MergeProbe *createdChild = probeIn(current, 7);
    QVERIFY(createdTag && createdChild);
    QVERIFY(!current.findObject(host->id()));
    QCOMPARE(createdChild->parentGroup().target(), createdTag);
    QVERIFY(MergeEngine::isDerivedCompositeChild(createdChild));
}

void tst_MergeEngine::applyIsOneUndoStep()
{
    Document current;
    Document incoming;
    MergeProbe *mine = addProbe(current, 1);
    mine->m_note.fromVariant(QStringLiteral("old"));
    addProbe(current, 2, QStringLiteral("Mine only"));
    MergeProbe *theirs = addProbe(incoming, 1);
    theirs->m_note.fromVariant(QStringLiteral("new"));
    theirs->m_width.fromVariant(2.0);
    addProbe(incoming, 3, QStringLiteral("Theirs only"));

    MergeResult result = MergeEngine::diff(&current, &incoming);
    MergeResult all = result;
    all.setAllTakeIncoming(true);
    QVERIFY(!result.objects.first().deltas.first().takeIncoming); // the copy is independent
    const QStringList stepsBefore = current.undoStackNames();

    QCOMPARE(MergeEngine::apply(&current, &incoming, all), 2);
    QCOMPARE(current.undoStackNames(), stepsBefore + QStringList{"Merge from file"});
    QCOMPARE(mine->m_note.value(), QStringLiteral("new"));
    QCOMPARE(mine->m_width.value(), 2.0);
    QVERIFY(probeIn(current, 2));
    QVERIFY(probeIn(current, 3));
    QCOMPARE(probeIn(current, 3)->label().value(), QStringLiteral("Theirs only"));

    current.undo();
    QCOMPARE(current.undoStackNames(), stepsBefore);
    QCOMPARE(mine->m_note.value(), QStringLiteral("old"));
    QCOMPARE(mine->m_width.value(), 1.0);
    QVERIFY(!current.findObject(idOf(3)));
    QVERIFY(probeIn(current, 2));

    current.redo();
    QCOMPARE(mine->m_note.value(), QStringLiteral("new"));
    QVERIFY(probeIn(current, 3));
    QCOMPARE(probeIn(current, 3)->label().value(), QStringLiteral("Theirs only"));

    // Keeping every current value still brings in what only the file has.
    Document fresh;
    addProbe(fresh, 1)->m_note.fromVariant(QStringLiteral("old"));
    QCOMPARE(MergeEngine::apply(&fresh, &incoming, MergeEngine::diff(&fresh, &incoming)), 1);
    QCOMPARE(probeIn(fresh, 1)->m_note.value(), QStringLiteral("old"));
    QVERIFY(probeIn(fresh, 3));
}

void tst_MergeEngine::linkListsGrowAndLinksResolve()
{
    Document current;
    Document incoming;
    MergeProbe *group = addProbe(current, 1);
    MergeProbe *x = addProbe(current, 2);
    MergeProbe *y = addProbe(current, 3);
    MergeProbe *pointer = addProbe(current, 4);
    group->m_members.addLink(x);

    MergeProbe *groupIn = addProbe(incoming, 1);
    addProbe(incoming, 2);
    addProbe(incoming, 3);
    MergeProbe *pointerIn = addProbe(incoming, 4);
    MergeProbe *zIn = addProbe(incoming, 5);
    // y, x, the file's own z, and an id that neither document holds.
    groupIn->m_members.fromVariant(QVariantList{idOf(3).toString(), idOf(2).toString(),
                                                idOf(5).toString(), idOf(99).toString()});
    groupIn->m_members.resolveLinks(&incoming);
    pointerIn->m_target.setLink(zIn);

    MergeResult result = MergeEngine::diff(&current, &incoming);
    // The group differs only in its list, which is merged rather than compared.
    QCOMPARE(result.objects.size(), 2);
    QCOMPARE(result.objects[0].id, idOf(4));
    QCOMPARE(result.objects[1].id, idOf(5));
    result.setAllTakeIncoming(true);

    // z created, the pointer changed, y and z appended to the group.
    QCOMPARE(MergeEngine::apply(&current, &incoming, result), 4);
    DocumentObject *z = current.findObject(idOf(5));
    QVERIFY(z);
    QCOMPARE(pointer->m_target.target(), z);
    const std::vector<UniqueId> expected{idOf(2), idOf(3), idOf(5)};
    QCOMPARE(group->m_members.linkedIds(), expected);
    const std::vector<DocumentObject *> targets{x, y, z};
    QCOMPARE(group->m_members.targets(), targets);

    current.undo();
    QCOMPARE(group->m_members.linkedIds(), std::vector<UniqueId>{idOf(2)});
    QVERIFY(!pointer->m_target.target());
}

void tst_MergeEngine::missingIncomingAttributeKeepsCurrentValue_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("number") << int(AttributeType::Int);
    QTest::newRow("link") << int(AttributeType::Reference);
}

void tst_MergeEngine::missingIncomingAttributeKeepsCurrentValue()
{
    QFETCH(int, type);

    Document current;
    Document incoming;
    MergeProbe *mine = addProbe(current, 1);
    MergeProbe *other = addProbe(current, 2, QStringLiteral("Other"));
    addProbe(incoming, 1);
    addProbe(incoming, 2, QStringLiteral("Other"));
    Attribute *extra =
        mine->addDynamicAttribute(leaf(QStringLiteral("Extra"), AttributeType(type)));
    if (auto *link = dynamic_cast<AttributeLink *>(extra)) {
        link->setLink(other);
    } else {
        extra->fromVariant(7);
    }
    const QVariant before = extra->toVariant();

    MergeResult result = MergeEngine::diff(&current, &incoming);
    QCOMPARE(result.objects.size(), 1);
    QVERIFY(!result.objects.first().deltas.first().incomingValue.isValid());
    result.setAllTakeIncoming(true);
    const QStringList stepsBefore = current.undoStackNames();

    QCOMPARE(MergeEngine::apply(&current, &incoming, result), 0);
    QVERIFY(variantsEqual(extra->toVariant(), before));
    QCOMPARE(current.undoStackNames(), stepsBefore);
}

void tst_MergeEngine::unknownTypeIsSkipped()
{
    Document current;
    Document incoming;
    addProbe<StrangeProbe>(incoming, 1);
    addProbe(incoming, 2);

    const MergeResult result = MergeEngine::diff(&current, &incoming);
    QCOMPARE(result.objects.size(), 2);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("DocumentObjectFactory: unknown type"));
    QTest::ignoreMessage(QtWarningMsg,
                         "MergeEngine::apply: unknown type, skipping object NoSuchMergeType");
    QCOMPARE(MergeEngine::apply(&current, &incoming, result), 1);
    QVERIFY(!current.findObject(idOf(1)));
    QVERIFY(probeIn(current, 2));
}

QTEST_GUILESS_MAIN(tst_MergeEngine)
#include "tst_MergeEngine.moc"
