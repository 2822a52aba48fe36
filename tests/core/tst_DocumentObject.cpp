// Protects the object base: identity, the base attributes every object saves, and schema
// attributes (applied once, shared between objects, rebuilt from a stored state silently).

#include "KernelTestObjects.h"

#include "core/AttributeDefinition.h"
#include "core/Document.h"
#include "core/Transaction.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;
using KernelTest::Thing;

namespace {

AttributeDefinition leaf(const QString &key, AttributeType type, const QVariant &def = {})
{
    AttributeDefinition d;
    d.key = key;
    d.type = type;
    d.defaultValue = def;
    return d;
}

std::vector<AttributeDefinition> schema()
{
    AttributeDefinition group;
    group.key = QStringLiteral("Power");
    group.children = {leaf(QStringLiteral("Watts"), AttributeType::Float, 750.0),
                      leaf(QStringLiteral("Label"), AttributeType::Text, QStringLiteral("ignored")),
                      leaf(QString(), AttributeType::Int)};
    AttributeDefinition choice = leaf(QStringLiteral("Mode"), AttributeType::Text);
    choice.shape = AttributeShape::Choice;
    choice.options = {QStringLiteral("A"), QStringLiteral("B")};
    AttributeDefinition plainChoice = leaf(QStringLiteral("Other"), AttributeType::Text);
    plainChoice.shape = AttributeShape::Choice;
    return {group, choice, plainChoice};
}

} // namespace

class tst_DocumentObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=false"));
    }
    void newObjectDefaults();
    void idTextRoundTrip();
    void applySchemaOnce();
    void schemaIsSharedBetweenObjects();
    void materializeIsSilent();
    void descriptionsCarryEditorKinds();
};

void tst_DocumentObject::newObjectDefaults()
{
    Thing a;
    Thing b;
    QVERIFY(!a.id().isNull());
    QVERIFY(a.id() != b.id());
    QVERIFY(a.label().value().isEmpty());
    QCOMPARE(a.modifiedAt().value(), 0.0);
    QVERIFY(!a.attributeByName(QStringLiteral("InstanceSchema")));
    const QVariantMap map = a.attributesToPersistentMap();
    QCOMPARE(map.size(), int(a.attributes().size()));
    QCOMPARE(a.attributes()[0]->name(), QStringLiteral("Label"));
    QCOMPARE(a.attributes()[1]->name(), QStringLiteral("SortKey"));
    QCOMPARE(a.attributes()[2]->name(), QStringLiteral("ModifiedAt"));
}

void tst_DocumentObject::idTextRoundTrip()
{
    const UniqueId id;
    const QString text = id.toString();
    QCOMPARE(text.size(), 36);
    QCOMPARE(text, text.toLower());
    QVERIFY(!text.startsWith(QLatin1Char('{')));
    QCOMPARE(UniqueId::fromString(text), id);
    QVERIFY(UniqueId::fromString(u"").isNull());
    QCOMPARE(QVariant::fromValue(id).value<UniqueId>(), id);
}

void tst_DocumentObject::applySchemaOnce()
{
    Document doc;
    Thing *t = KernelTest::add<Thing>(doc);
    t->label().setValue(QStringLiteral("kept"));
    const size_t before = t->attributes().size();
    doc.openTransaction(QStringLiteral("Schema"));
    t->applySchema(schema());
    // Watts, Mode, Other and InstanceSchema; "Label" exists, the empty key makes nothing.
    QCOMPARE(t->attributes().size(), before + 4);
    QCOMPARE(t->label().value(), QStringLiteral("kept"));
    QCOMPARE(t->attributeByName(QStringLiteral("Watts"))->toVariant().toDouble(), 750.0);
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(1)); // InstanceSchema only
    t->attributeByName(QStringLiteral("Watts"))->assignFromVariant(1000.0);
    t->applySchema(schema());
    QCOMPARE(t->attributes().size(), before + 4);
    QCOMPARE(t->attributeByName(QStringLiteral("Watts"))->toVariant().toDouble(), 1000.0);
    doc.commitTransaction();
}

void tst_DocumentObject::schemaIsSharedBetweenObjects()
{
    Thing a;
    Thing b;
    Thing c;
    a.applySchema(schema());
    b.applySchema(schema());
    QCOMPARE(&a.schemaDefinitions(), &b.schemaDefinitions());
    c.applySchemaRef(a.schemaRef());
    QCOMPARE(&c.schemaDefinitions(), &a.schemaDefinitions());
    QVERIFY(c.attributeByName(QStringLiteral("Mode")));
    QCOMPARE(c.instanceSchema().value(), a.instanceSchema().value());
    Thing none;
    QVERIFY(none.schemaRef().isEmpty());
    QCOMPARE(&none.schemaDefinitions(), &DocumentObject::emptySchemaDefinitions());
}

void tst_DocumentObject::materializeIsSilent()
{
    Thing source;
    source.applySchema(schema());
    source.attributeByName(QStringLiteral("Watts"))->fromVariant(5.0);
    const QVariantMap state = source.attributesToVariantMap();

    Document doc;
    Thing *t = KernelTest::add<Thing>(doc);
    doc.setModified(false);
    doc.openTransaction(QStringLiteral("Load"));
    QSignalSpy changed(t, &DocumentObject::objectChanged);
    t->materializeDynamicAttributes({{QStringLiteral("Width"), 1.0}});
    QVERIFY(!t->attributeByName(QStringLiteral("InstanceSchema")));
    t->materializeDynamicAttributes(state);
    t->attributesFromVariantMap(state);
    QCOMPARE(t->attributeByName(QStringLiteral("Watts"))->toVariant().toDouble(), 5.0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(doc.currentTransaction()->isEmpty());
    QVERIFY(!doc.isModified());
}

void tst_DocumentObject::descriptionsCarryEditorKinds()
{
    Thing t;
    QVERIFY(t.attributeDescriptions().empty());
    t.applySchema(schema());
    const std::vector<AttributeDefinition> d = t.attributeDescriptions();
    QCOMPARE(d.size(), size_t(3));
    QCOMPARE(d[0].children.size(), size_t(3)); // groups are copied unchanged
    QCOMPARE(d[1].editorKind, 14);
    QCOMPARE(d[2].editorKind, 0);
}

QTEST_GUILESS_MAIN(tst_DocumentObject)
#include "tst_DocumentObject.moc"
