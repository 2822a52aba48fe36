// The "mvr" group carries every MVR key under the shared names, out of the attribute editor
// but with a real default of the right type on every leaf, so objects always hold all 25.
#include "scene/data/MvrAttributeGroup.h"

#include <QtTest>

using namespace Tavrin;

class tst_MvrAttributeGroup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void leavesFollowTheSharedNames();
    void mapForm();
    void copiesAreIndependent();
};

void tst_MvrAttributeGroup::leavesFollowTheSharedNames()
{
    const QStringList keys{
        MvrBag::Uuid,        MvrBag::UuidOwner,        MvrBag::ParentUuid,  MvrBag::FixtureId,
        MvrBag::Position,    MvrBag::PositionUuid,     MvrBag::Focus,       MvrBag::Function,
        MvrBag::ColorXyY,    MvrBag::ChildPosition,    MvrBag::Multipatch,  MvrBag::GdtfSpec,
        MvrBag::GdtfMode,    MvrBag::GdtfBlob,         MvrBag::ExtraBreaks, MvrBag::ExtraXml,
        MvrBag::SceneExtras, MvrBag::FixtureIdNumeric, MvrBag::UnitNumber,  MvrBag::CustomIdType,
        MvrBag::CustomId,    MvrBag::LayerElevation,   MvrBag::CastShadow,  MvrBag::InvertPan,
        MvrBag::InvertTilt,
    };
    const AttributeDefinition group = mvrAttributeGroup();
    QCOMPARE(group.key, QString::fromLatin1(MvrBag::GroupName));
    QCOMPARE(group.label, QStringLiteral("MVR"));
    QVERIFY(group.category);
    QVERIFY(!group.editorVisible);
    QCOMPARE(group.children.size(), std::size_t(25));

    for (std::size_t i = 0; i < group.children.size(); ++i) {
        const AttributeDefinition &leaf = group.children[i];
        QCOMPARE(leaf.key, keys.at(qsizetype(i)));
        QVERIFY(leaf.label.startsWith(QLatin1String("MVR ")));
        QCOMPARE(leaf.shape, AttributeShape::Single);
        QCOMPARE(leaf.scope, AttributeScope::Editable);
        QVERIFY(!leaf.editorVisible);
        QVERIFY(leaf.defaultValue.isValid() && !leaf.defaultValue.isNull());
        QVERIFY(leaf.description.isEmpty() && leaf.options.isEmpty() && leaf.children.empty());

        const auto expectedType = i < 17   ? AttributeType::Text
                                  : i < 21 ? AttributeType::Int
                                  : i < 22 ? AttributeType::Float
                                           : AttributeType::Bool;
        QCOMPARE(leaf.type, expectedType);
        const QMetaType expectedValue = i < 17   ? QMetaType::fromType<QString>()
                                        : i < 21 ? QMetaType::fromType<int>()
                                        : i < 22 ? QMetaType::fromType<double>()
                                                 : QMetaType::fromType<bool>();
        QCOMPARE(leaf.defaultValue.metaType(), expectedValue);
    }
}

void tst_MvrAttributeGroup::mapForm()
{
    const QVariantMap map = mvrAttributeGroup().toMap();
    QCOMPARE(map.value(QStringLiteral("editorVisible")), QVariant(false));
    QCOMPARE(map.value(QStringLiteral("category")), QVariant(true));
    const QVariantList children = map.value(QStringLiteral("children")).toList();
    QCOMPARE(children.size(), 25);
    for (const QVariant &child : children) {
        const QVariantMap leaf = child.toMap();
        QVERIFY(!leaf.contains(QStringLiteral("attributeScope")));
        QCOMPARE(leaf.value(QStringLiteral("editorVisible")), QVariant(false));
        QVERIFY(leaf.contains(QStringLiteral("default")));
    }
    QCOMPARE(children.first().toMap().value(QStringLiteral("default")).toString(), QString());
    QVERIFY(children.first().toMap().value(QStringLiteral("default")).metaType() ==
            QMetaType::fromType<QString>());
}

void tst_MvrAttributeGroup::copiesAreIndependent()
{
    AttributeDefinition first = mvrAttributeGroup();
    const AttributeDefinition second = mvrAttributeGroup();
    QCOMPARE(first.toMap(), second.toMap());
    first.children.front().label = QStringLiteral("changed");
    QCOMPARE(mvrAttributeGroup().children.front().label, QStringLiteral("MVR ID"));
    QCOMPARE(second.children.front().label, QStringLiteral("MVR ID"));
}

QTEST_GUILESS_MAIN(tst_MvrAttributeGroup)
#include "tst_MvrAttributeGroup.moc"
