// Adding a sheet is one undo step (or part of the caller's) that makes a named paper, copies a
// template's paper settings, links the project's default title-block layout and creates the
// sheet's canvas; the canvas of a sheet is found, or made only when asked.
#include "OpsTestSupport.h"
#include "core/Document.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProjectInfo.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "tools/ops/SheetOps.h"

#include <QTest>

using namespace Tavrin;

class tst_SheetOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { OpsTest::registerAll(); }
    void addSheetIsOneStep();
    void templateAndLayout();
    void sheetContainer();
};

void tst_SheetOps::addSheetIsOneStep()
{
    QCOMPARE(Ops::addSheet(nullptr), nullptr);
    Document doc;
    PaperProperties *first = Ops::addSheet(&doc);
    QVERIFY(first);
    QCOMPARE(first->label().value(), QStringLiteral("Sheet 1"));
    GeneralSceneDescription *canvas = Ops::sheetContainer(&doc, first, false);
    QVERIFY(canvas && canvas->isSheet());
    QCOMPARE(canvas->label().value(), QStringLiteral("Sheet 1"));
    QCOMPARE(doc.undoStackNames(), QStringList{QStringLiteral("Add Sheet")});

    QCOMPARE(Ops::addSheet(&doc)->label().value(), QStringLiteral("Sheet 2"));
    QCOMPARE(Ops::addSheet(&doc, QStringLiteral("Rigging"))->label().value(),
             QStringLiteral("Rigging"));
    QCOMPARE(PaperProperties::all(&doc).size(), 3);

    doc.openTransaction(QStringLiteral("Set Up Paperwork"));
    Ops::addSheet(&doc);
    Ops::addSheet(&doc);
    doc.commitTransaction();
    QCOMPARE(doc.undoStackNames().size(), 4);
    doc.undo();
    QCOMPARE(PaperProperties::all(&doc).size(), 3);
    doc.undo();
    QCOMPARE(PaperProperties::all(&doc).size(), 2);
    QCOMPARE(doc.objects().size(), size_t(4));
}

void tst_SheetOps::templateAndLayout()
{
    Document doc;
    ProjectInfo *info = ProjectInfo::findOrCreate(&doc);
    PaperProperties *layout = Ops::addSheet(&doc); // any object serves as the layout link
    info->defaultTitleBlockLayout().setLink(layout);
    PaperProperties model;
    model.paperSize().setValue(PaperProperties::Custom);
    model.orientation().setValue(PaperProperties::Portrait);
    model.unit().setValue(2);
    model.customWidth().setValue(500);
    model.customHeight().setValue(300);
    model.marginLeft().setValue(5);
    model.marginBottom().setValue(25);
    PaperProperties *sheet = Ops::addSheet(&doc, QString(), &model);
    QCOMPARE(sheet->widthMm(), 500.0);
    QCOMPARE(sheet->heightMm(), 300.0);
    QCOMPARE(sheet->unit().value(), 2);
    QCOMPARE(sheet->frameMm(), QRectF(5, 10, 485, 265));
    QCOMPARE(sheet->titleBlockLayout().target(), layout);
}

void tst_SheetOps::sheetContainer()
{
    Document doc;
    auto *paper =
        static_cast<PaperProperties *>(doc.addObject(std::make_unique<PaperProperties>()));
    paper->label().setValue(QStringLiteral("Lighting"));
    QCOMPARE(Ops::sheetContainer(&doc, paper, false), nullptr);
    GeneralSceneDescription *made = Ops::sheetContainer(&doc, paper, true);
    QVERIFY(made);
    QCOMPARE(made->label().value(), QStringLiteral("Lighting"));
    QCOMPARE(Ops::sheetContainer(&doc, paper, true), made);
    QCOMPARE(Ops::sheetContainer(&doc, nullptr, true), nullptr);
    QVERIFY(doc.undoStackNames().isEmpty());
}

QTEST_GUILESS_MAIN(tst_SheetOps)
#include "tst_SheetOps.moc"
