// A sheet's paper reports the size of its table entry turned by its orientation (a Custom
// sheet its stored sides in either orientation, anything else 0 x 0), its frame inside the
// margins, and the document's papers in document order, which number the sheets.
#include "core/Document.h"
#include "core/EditableAttribute.h"
#include "scene/data/PaperProperties.h"

#include <QtTest>

#include <memory>

using namespace Tavrin;

class tst_PaperProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void size_data();
    void size();
    void allInDocumentOrder();
};

void tst_PaperProperties::defaults()
{
    const PaperProperties paper;
    QCOMPARE(paper.typeName(), QStringLiteral("PaperProperties"));
    QCOMPARE(paper.label().value(), QStringLiteral("Sheet 1"));
    QCOMPARE(paper.widthMm(), 420.0);
    QCOMPARE(paper.heightMm(), 297.0);
    QCOMPARE(paper.frameMm(), QRectF(10, 10, 400, 277));
    QVERIFY(paper.titleBlockLayout().targetId().isNull());
    QCOMPARE(paper.editableAttributes().size(), 0);
    const QStringList names = {"PaperSize",    "Orientation",     "Unit",      "CustomWidth",
                               "CustomHeight", "MarginLeft",      "MarginTop", "MarginRight",
                               "MarginBottom", "TitleBlockLayout"};
    for (const QString &name : names) {
        QVERIFY2(paper.attributeByName(name), qPrintable(name));
    }
}

void tst_PaperProperties::size_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("label");
    QTest::newRow("A4 portrait") << 0 << 0 << 210.0 << 297.0 << "A4";
    QTest::newRow("A4 landscape") << 0 << 1 << 297.0 << 210.0 << "A4";
    QTest::newRow("A0 portrait") << 4 << 0 << 841.0 << 1189.0 << "A0";
    QTest::newRow("Letter landscape") << 5 << 1 << 279.4 << 215.9 << "Letter";
    QTest::newRow("Tabloid, orientation 7 is portrait") << 7 << 7 << 279.4 << 431.8 << "Tabloid";
    QTest::newRow("Custom portrait") << 8 << 0 << 500.0 << 300.0 << "Custom";
    QTest::newRow("Custom landscape") << 8 << 1 << 500.0 << 300.0 << "Custom";
    QTest::newRow("beyond the table") << 9 << 1 << 0.0 << 0.0 << "Custom";
    QTest::newRow("negative") << -1 << 0 << 0.0 << 0.0 << "Custom";
}

void tst_PaperProperties::size()
{
    QFETCH(int, size);
    QFETCH(int, orientation);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, label);
    PaperProperties paper;
    paper.paperSize().setValue(size);
    paper.orientation().setValue(orientation);
    paper.customWidth().setValue(500);
    paper.customHeight().setValue(300);
    QCOMPARE(paper.widthMm(), width);
    QCOMPARE(paper.heightMm(), height);
    QCOMPARE(PaperProperties::sizeLabel(size), label);
    QCOMPARE(PaperProperties::sizeDisplayLabel(size), label);
}

void tst_PaperProperties::allInDocumentOrder()
{
    QVERIFY(PaperProperties::all(nullptr).isEmpty());
    Document doc;
    QVERIFY(PaperProperties::all(&doc).isEmpty());
    auto *first = doc.addObject(std::make_unique<PaperProperties>());
    auto *second = doc.addObject(std::make_unique<PaperProperties>());
    const QList<PaperProperties *> papers = PaperProperties::all(&doc);
    QCOMPARE(papers.size(), 2);
    QCOMPARE(papers.at(0), first);
    QCOMPARE(papers.at(1), second);
}

QTEST_GUILESS_MAIN(tst_PaperProperties)
#include "tst_PaperProperties.moc"
