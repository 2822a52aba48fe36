// Paper text is told from design text by the first asset up an object's parent chain (a
// title-block part or tag style), by a tag among its ancestors, or by lying on a sheet; the
// walk up to an asset stops after 64 objects. A sheet's points are paper points.
#include "SceneTestSupport.h"
#include "scene/data/Asset.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/TextScale.h"
#include "scene/objects/2d/DataTagInstance.h"
#include "scene/objects/2d/TextObject.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/other/SceneGroup.h"

#include <QTest>

using namespace Tavrin;
using SceneTest::add;

namespace {

Asset *paperAsset(Document &doc, const char *flag)
{
    auto *asset = add<Asset>(doc);
    asset->attributeByName(QString::fromLatin1(flag))->fromVariant(true);
    return asset;
}

// A text nested depth groups below a top group.
TextObject *nestedText(Document &doc, SceneGroup *top, int depth)
{
    SceneGroup *parent = top;
    for (int i = 0; i < depth; ++i) {
        auto *group = add<SceneGroup>(doc);
        group->parentGroup().setLink(parent);
        parent = group;
    }
    auto *text = add<TextObject>(doc);
    text->parentGroup().setLink(parent);
    return text;
}

} // namespace

class tst_TextScale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SceneTest::registerAll(); }
    void rules_data();
    void rules();
    void sheetsUsePaperPoints();
};

void tst_TextScale::rules_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("paper");
    QTest::newRow("title-block part") << "IsTitleBlockPart" << 3 << true;
    QTest::newRow("tag style") << "IsDataTagStyle" << 0 << true;
    QTest::newRow("plain asset") << "IsPlacementAsset" << 3 << false;
    QTest::newRow("62 groups down is within the walk") << "IsTitleBlockPart" << 62 << true;
    QTest::newRow("70 groups down is beyond it") << "IsTitleBlockPart" << 70 << false;
}

void tst_TextScale::rules()
{
    QFETCH(QString, flag);
    QFETCH(int, depth);
    QFETCH(bool, paper);
    Document doc;
    Asset *asset = paperAsset(doc, flag.toLatin1().constData());
    auto *top = add<SceneGroup>(doc);
    top->parentAsset().setLink(asset);
    QCOMPARE(TextScale::isPaperText(nestedText(doc, top, depth)), paper);
}

void tst_TextScale::sheetsUsePaperPoints()
{
    Document doc;
    QVERIFY(!TextScale::isPaperText(nullptr));
    auto *design = add<GeneralSceneDescription>(doc);
    auto *sheet = add<GeneralSceneDescription>(doc);
    sheet->paperSetup().setLink(add<PaperProperties>(doc));
    auto *onSheet = add<TextObject>(doc);
    sheet->addMember(onSheet);
    auto *onPlan = add<TextObject>(doc);
    design->addMember(onPlan);
    QVERIFY(TextScale::isPaperText(onSheet));
    QVERIFY(!TextScale::isPaperText(onPlan));
    QCOMPARE(TextScale::suPerPtForContainer(sheet), 3.5277777777777777);
    QCOMPARE(TextScale::suPerPtForContainer(design), 254.0);
    QCOMPARE(TextScale::suPerPtForContainer(nullptr), 254.0);

    // Inside a tag, text is paper text wherever the tag stands.
    auto *tag = add<DataTagInstance>(doc);
    design->addMember(tag);
    auto *label = add<TextObject>(doc);
    label->parentGroup().setLink(tag);
    QVERIFY(TextScale::isPaperText(label));
}

QTEST_GUILESS_MAIN(tst_TextScale)
#include "tst_TextScale.moc"
