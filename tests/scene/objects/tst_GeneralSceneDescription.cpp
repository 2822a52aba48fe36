// Protects canvases: a canvas is a sheet only when its paper setup resolves, what each kind
// accepts, member list changes recorded once, stacking keys among members, and the silent
// removal of design organisation from sheet members.

#include "scene/objects/GeneralSceneDescription.h"

#include "SceneTestSupport.h"
#include "core/SortKey.h"
#include "core/Transaction.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/objects/other/Actor.h"
#include "scene/objects/SceneObject2D.h"
#include "scene/objects/2d/Viewport.h"
#include "scene/objects/other/SceneGroup.h"
#include "scene/objects/other/SceneObject3D.h"

#include <QTest>

using namespace Tavrin;
using SceneTest::add;

class TestGeneralSceneDescription : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SceneTest::registerAll(); }
    void sheetOnlyWithResolvedPaper_data();
    void sheetOnlyWithResolvedPaper();
    void acceptedMembers_data();
    void acceptedMembers();
    void memberListChanges();
    void mintSortKey_data();
    void mintSortKey();
    void sortKeyAbove();
    void stripDesignOrganizationFromSheets();
};

void TestGeneralSceneDescription::sheetOnlyWithResolvedPaper_data()
{
    QTest::addColumn<int>("paper"); // 0 none, 1 missing target, 2 resolved
    QTest::addColumn<bool>("sheet");
    QTest::newRow("no paper setup") << 0 << false;
    QTest::newRow("paper setup names a missing object") << 1 << false;
    QTest::newRow("paper setup resolves") << 2 << true;
}

void TestGeneralSceneDescription::sheetOnlyWithResolvedPaper()
{
    QFETCH(int, paper);
    QFETCH(bool, sheet);
    Document doc;
    auto *canvas = add<GeneralSceneDescription>(doc);
    if (paper == 1) {
        canvas->paperSetup().fromVariant(UniqueId().toString());
        canvas->paperSetup().resolveLinks(&doc);
    } else if (paper == 2) {
        canvas->paperSetup().setLink(add<PaperProperties>(doc));
    }
    QCOMPARE(canvas->usesDesignOrganization(), !sheet);
    QCOMPARE(canvas->isSheet(), sheet);
}

void TestGeneralSceneDescription::acceptedMembers_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    const QStringList kinds = {"null", "2d", "3d", "group", "actor", "viewport", "layer"};
    const QList<bool> onDesign = {false, true, true, true, true, false, false};
    const QList<bool> onSheet = {false, true, false, true, true, true, false};
    for (int i = 0; i < kinds.size(); ++i) {
        QTest::addRow("design canvas, %s", qPrintable(kinds[i]))
            << false << kinds[i] << onDesign[i];
        QTest::addRow("sheet, %s", qPrintable(kinds[i])) << true << kinds[i] << onSheet[i];
    }
}

void TestGeneralSceneDescription::acceptedMembers()
{
    QFETCH(bool, sheet);
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    Document doc;
    auto *canvas = add<GeneralSceneDescription>(doc);
    if (sheet) {
        canvas->paperSetup().setLink(add<PaperProperties>(doc));
    }
    std::unique_ptr<DocumentObject> member;
    if (kind == QLatin1String("2d")) {
        member = std::make_unique<SceneObject2D>();
    } else if (kind == QLatin1String("3d")) {
        member = std::make_unique<SceneObject3D>();
    } else if (kind == QLatin1String("group")) {
        member = std::make_unique<SceneGroup>();
    } else if (kind == QLatin1String("actor")) {
        member = std::make_unique<Actor>();
    } else if (kind == QLatin1String("viewport")) {
        member = std::make_unique<Viewport>();
    } else if (kind == QLatin1String("layer")) {
        member = std::make_unique<DesignLayer>();
    }
    QCOMPARE(canvas->acceptsMember(member.get()), accepted);
}

void TestGeneralSceneDescription::memberListChanges()
{
    Document doc;
    auto *canvas = add<GeneralSceneDescription>(doc);
    auto *a = add<SceneObject3D>(doc);
    auto *b = add<SceneObject3D>(doc);
    auto *c = add<SceneObject3D>(doc);
    auto *outsider = add<SceneObject3D>(doc);

    canvas->addMember(a);
    canvas->addMember(a);
    canvas->addMember(nullptr);
    QCOMPARE(canvas->objects().linkedIds(), std::vector<UniqueId>{a->id()});
    canvas->addMember(b);
    canvas->addMember(c);
    QVERIFY(canvas->containsMember(b));
    QVERIFY(!canvas->containsMember(outsider));
    QVERIFY(!canvas->containsMember(nullptr));

    doc.openTransaction(QStringLiteral("Detach"));
    canvas->removeMember(outsider);
    canvas->removeMember(nullptr);
    QVERIFY(doc.currentTransaction()->isEmpty());
    canvas->removeMembers({a, outsider, nullptr, c});
    QCOMPARE(canvas->objects().linkedIds(), std::vector<UniqueId>{b->id()});
    QCOMPARE(doc.currentTransaction()->snapshots().size(), size_t(1));
    doc.commitTransaction();

    doc.undo();
    QCOMPARE(canvas->objects().linkedIds(), (std::vector<UniqueId>{a->id(), b->id(), c->id()}));
}

void TestGeneralSceneDescription::mintSortKey_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("after");
    QTest::newRow("keyed members") << QStringList{"a1", "b", "a2"} << "b";
    QTest::newRow("no keyed members") << QStringList{"", ""} << "";
    QTest::newRow("no members") << QStringList{} << "";
}

void TestGeneralSceneDescription::mintSortKey()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    Document doc;
    auto *canvas = add<GeneralSceneDescription>(doc);
    for (const QString &key : keys) {
        auto *member = add<SceneObject3D>(doc);
        member->sortKey().setValue(key);
        canvas->addMember(member);
    }
    QCOMPARE(canvas->mintSortKey(), SortKey::after(after));
}

void TestGeneralSceneDescription::sortKeyAbove()
{
    Document doc;
    auto *canvas = add<GeneralSceneDescription>(doc);
    SceneObject3D *members[3];
    const QStringList keys = {"a1", "a5", "b"};
    for (int i = 0; i < 3; ++i) {
        members[i] = add<SceneObject3D>(doc);
        members[i]->sortKey().setValue(keys[i]);
        canvas->addMember(members[i]);
    }
    QCOMPARE(canvas->sortKeyAbove(QStringLiteral("a1"), members[0]), SortKey::between("a1", "a5"));
    QCOMPARE(canvas->sortKeyAbove(QStringLiteral("a1"), members[1]), SortKey::between("a1", "b"));
    QCOMPARE(canvas->sortKeyAbove(QStringLiteral("b"), nullptr), SortKey::after("b"));
}

void TestGeneralSceneDescription::stripDesignOrganizationFromSheets()
{
    Document doc;
    auto *layer = add<DesignLayer>(doc);
    auto *type = add<ObjectType>(doc);
    auto *department = add<Department>(doc);
    auto *design = add<GeneralSceneDescription>(doc);
    auto *sheet = add<GeneralSceneDescription>(doc);
    sheet->paperSetup().setLink(add<PaperProperties>(doc));
    auto *onSheet = add<SceneGroup>(doc);
    auto *onDesign = add<SceneObject3D>(doc);
    for (SceneObject *object :
         {static_cast<SceneObject *>(onSheet), static_cast<SceneObject *>(onDesign)}) {
        object->designLayer().setLink(layer);
        object->objectType().setLink(type);
        object->department().setLink(department);
    }
    sheet->addMember(onSheet);
    design->addMember(onDesign);
    doc.setModified(false);

    GeneralSceneDescription::stripDesignOrganizationFromSheets(&doc);
    GeneralSceneDescription::stripDesignOrganizationFromSheets(nullptr);

    QVERIFY(onSheet->designLayer().targetId().isNull());
    QVERIFY(onSheet->objectType().targetId().isNull());
    QVERIFY(onSheet->department().targetId().isNull());
    QCOMPARE(onDesign->designLayer().target(), layer);
    QCOMPARE(onDesign->objectType().target(), type);
    QVERIFY(!doc.isModified());
    QVERIFY(doc.undoStack().empty());
    QVERIFY(!doc.isSilent());
}

QTEST_GUILESS_MAIN(TestGeneralSceneDescription)
#include "tst_GeneralSceneDescription.moc"
