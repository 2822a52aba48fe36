// A drawing operation refuses bad arguments before touching the document (no transaction, no
// held-transaction finish), otherwise creates exactly one object with its geometry relative
// to its plan point and the tool defaults, as its own undo step or inside the caller's; a
// refusal after the bracket opened removes what the call created and aborts only its own.

#include "../ConfigSandbox.h"
#include "OpsTestSupport.h"
#include "core/Document.h"
#include "scene/objects/2d/CircleObject.h"
#include "scene/objects/2d/EllipseObject.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PolylineObject.h"
#include "scene/objects/2d/RectangleObject.h"
#include "scene/objects/2d/TextObject.h"
#include "scene/objects/other/SceneGroup.h"
#include "tools/ops/DrawOps.h"
#include "tools/ops/OperationTransaction.h"
#include "tools/ops/PointCompare.h"
#include "tools/ops/ToolDefaults.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Tavrin;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

glm::dvec3 v(double x, double y)
{
    return {x, y, 0.0};
}

} // namespace

class tst_DrawOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void samePoint_data();
    void samePoint();
    void lineRefusals_data();
    void lineRefusals();
    void lineGeometryAndDefaults();
    void rectangle_data();
    void rectangle();
    void shapeRefusals_data();
    void shapeRefusals();
    void shapeGeometry();
    void joinsCallersTransaction();
    void finishesHeldTransactionFirst();
    void refuseRemovesCreatedAndAbortsOnlyItsOwn();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_DrawOps::initTestCase()
{
    m_sandbox = new ConfigSandbox;
    OpsTest::registerAll();
}

void tst_DrawOps::samePoint_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("near zero") << QPointF(0, 0) << QPointF(0, 1e-13) << true;
    QTest::newRow("zero against tiny") << QPointF(0, 0) << QPointF(0, 1e-11) << false;
    QTest::newRow("relative, small values differ")
        << QPointF(1, 5) << QPointF(1 + 1e-11, 5) << false;
    QTest::newRow("relative, large values one")
        << QPointF(1e6, 5) << QPointF(1e6 + 1e-7, 5) << true;
    QTest::newRow("only x differs") << QPointF(0, 3) << QPointF(1, 3) << false;
}

void tst_DrawOps::samePoint()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, same);
    QCOMPARE(Ops::samePoint(a, b), same);
}

void tst_DrawOps::lineRefusals_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("within 1e-12 of zero") << QPointF(0, 0) << QPointF(0, 1e-13) << false;
    QTest::newRow("relative difference drawn") << QPointF(1, 5) << QPointF(1 + 1e-11, 5) << true;
    QTest::newRow("relative difference refused")
        << QPointF(1e6, 5) << QPointF(1e6 + 1e-7, 5) << false;
    QTest::newRow("NaN") << QPointF(kNaN, 0) << QPointF(10, 0) << false;
    QTest::newRow("infinite") << QPointF(0, 0) << QPointF(10, kInf) << false;
    QTest::newRow("one coordinate differs") << QPointF(0, 0) << QPointF(0, 10) << true;
}

void tst_DrawOps::lineRefusals()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(bool, drawn);
    Document doc;
    QSignalSpy opened(&doc, &Document::transactionOpened);
    LineObject *line = Ops::drawLine(&doc, start, end);
    QCOMPARE(line != nullptr, drawn);
    QCOMPARE(doc.objects().size(), size_t(drawn ? 1 : 0));
    QCOMPARE(opened.count(), drawn ? 1 : 0);
    QCOMPARE(doc.undoStackNames(), drawn ? QStringList{"Draw Line"} : QStringList{});
    QVERIFY(!Ops::drawLine(nullptr, QPointF(0, 0), QPointF(1, 1)));
}

void tst_DrawOps::lineGeometryAndDefaults()
{
    ToolDefaults::instance()->setStrokeColor(0xff112233u);
    ToolDefaults::instance()->setStrokeWidth(2.5);
    ToolDefaults::instance()->setClosed(true);
    Document doc;
    LineObject *line = Ops::drawLine(&doc, QPointF(0, 0), QPointF(1000, -400));
    QVERIFY(line);
    QCOMPARE(line->location().value(), v(500, -200));
    QCOMPARE(line->startPoint().value(), v(-500, 200));
    QCOMPARE(line->endPoint().value(), v(500, -200));
    QCOMPARE(quint32(line->appearance().strokeColor().value()), 0xff112233u);
    QCOMPARE(line->appearance().strokeWidth().value(), 2.5);
    // A line never takes the closed default.
    QCOMPARE(line->appearance().isClosed().value(), false);
    ToolDefaults::instance()->resetToFactory();

    doc.undo();
    QVERIFY(doc.objects().empty());
}

void tst_DrawOps::rectangle_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QPointF>("location");
    QTest::addColumn<QPointF>("half");
    QTest::newRow("reversed corners")
        << QPointF(5, 3) << QPointF(1, 1) << true << QPointF(3, 2) << QPointF(2, 1);
    QTest::newRow("tool example") << QPointF(0, 0) << QPointF(3000, -2000) << true
                                  << QPointF(1500, -1000) << QPointF(1500, 1000);
    QTest::newRow("same y") << QPointF(0, 0) << QPointF(5, 0) << false << QPointF() << QPointF();
    QTest::newRow("same x") << QPointF(7, 0) << QPointF(7, 9) << false << QPointF() << QPointF();
    QTest::newRow("not finite") << QPointF(kInf, 0) << QPointF(7, 9) << false << QPointF()
                                << QPointF();
}

void tst_DrawOps::rectangle()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(bool, drawn);
    QFETCH(QPointF, location);
    QFETCH(QPointF, half);
    Document doc;
    RectangleObject *rectangle = Ops::drawRectangle(&doc, a, b);
    QCOMPARE(rectangle != nullptr, drawn);
    QCOMPARE(doc.undoStackNames(), drawn ? QStringList{"Draw Rectangle"} : QStringList{});
    if (!rectangle) {
        QVERIFY(doc.objects().empty());
        return;
    }
    QCOMPARE(rectangle->location().value(), v(location.x(), location.y()));
    QCOMPARE(rectangle->corner1().value(), v(-half.x(), -half.y()));
    QCOMPARE(rectangle->corner2().value(), v(half.x(), half.y()));
}

void tst_DrawOps::shapeRefusals_data()
{
    QTest::addColumn<int>("shape"); // 0 circle, 1 polyline, 2 ellipse, 3 text
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("circle radius 0") << 0 << QList<double>{0, 0, 0} << false;
    QTest::newRow("circle radius -1") << 0 << QList<double>{0, 0, -1} << false;
    QTest::newRow("circle radius NaN") << 0 << QList<double>{0, 0, kNaN} << false;
    QTest::newRow("circle tiny radius") << 0 << QList<double>{0, 0, 1e-300} << true;
    QTest::newRow("polyline two same points") << 1 << QList<double>{0, 5, 5, 5, 5} << false;
    QTest::newRow("polyline vertical") << 1 << QList<double>{0, 1, 0, 1, 4, 1, 9} << true;
    QTest::newRow("polyline closed with two") << 1 << QList<double>{1, 0, 0, 5, 5} << false;
    QTest::newRow("polyline infinite") << 1 << QList<double>{0, 0, 0, kInf, 5} << false;
    QTest::newRow("ellipse minor larger") << 2 << QList<double>{0, 0, 10, 20, 0.5} << true;
    QTest::newRow("ellipse zero radius") << 2 << QList<double>{0, 0, 10, 0, 0} << false;
    QTest::newRow("ellipse NaN rotation") << 2 << QList<double>{0, 0, 10, 5, kNaN} << false;
    QTest::newRow("text no width") << 3 << QList<double>{0, 0, 0, 40} << true;
    QTest::newRow("text empty box") << 3 << QList<double>{0, 0, 0, 0} << false;
    QTest::newRow("text NaN") << 3 << QList<double>{kNaN, 0, 10, 10} << false;
}

void tst_DrawOps::shapeRefusals()
{
    QFETCH(int, shape);
    QFETCH(QList<double>, values);
    QFETCH(bool, drawn);
    Document doc;
    QSignalSpy opened(&doc, &Document::transactionOpened);
    const QStringList names{"Draw Circle", "Draw Polyline", "Draw Ellipse", "Draw Text"};
    const double *a = values.constData();
    SceneObject *made = nullptr;
    switch (shape) {
    case 0:
        made = Ops::drawCircle(&doc, QPointF(a[0], a[1]), a[2]);
        break;
    case 1: {
        QList<QPointF> points;
        for (qsizetype i = 1; i + 1 < values.size(); i += 2) {
            points.append(QPointF(a[i], a[i + 1]));
        }
        made = Ops::drawPolyline(&doc, points, a[0] != 0.0);
        break;
    }
    case 2:
        made = Ops::drawEllipse(&doc, QPointF(a[0], a[1]), a[2], a[3], a[4]);
        break;
    default:
        made = Ops::drawText(&doc, QRectF(a[0], a[1], a[2], a[3]), QStringLiteral("Hi"));
        break;
    }
    QCOMPARE(made != nullptr, drawn);
    QCOMPARE(opened.count(), drawn ? 1 : 0);
    QCOMPARE(doc.undoStackNames(), drawn ? QStringList{names.at(shape)} : QStringList{});
}

void tst_DrawOps::shapeGeometry()
{
    Document doc;
    ToolDefaults::instance()->setStrokeColor(0xff445566u);
    PolylineObject *polyline =
        Ops::drawPolyline(&doc, {QPointF(0, 0), QPointF(10, 0), QPointF(10, 6)}, true);
    QCOMPARE(polyline->location().value(), v(5, 3));
    QCOMPARE(polyline->points().value(), (std::vector<glm::dvec3>{v(-5, -3), v(5, -3), v(5, 3)}));
    QCOMPARE(polyline->appearance().isClosed().value(), true);
    QCOMPARE(quint32(polyline->appearance().strokeColor().value()), 0xff445566u);

    EllipseObject *ellipse = Ops::drawEllipse(&doc, QPointF(4, 2), 10, 20, 0.5);
    QCOMPARE(ellipse->rotation().value(), glm::dvec3(0, 0, 0.5));
    QCOMPARE(ellipse->semiMajor().value(), 10.0);
    QCOMPARE(ellipse->semiMinor().value(), 20.0);

    CircleObject *circle = Ops::drawCircle(&doc, QPointF(7, 8), 3);
    QCOMPARE(circle->location().value(), v(7, 8));
    QCOMPARE(circle->radius().value(), 3.0);

    // A box with negative width is normalized to its left edge; texts take the stroke colour.
    TextObject *text = Ops::drawText(&doc, QRectF(100, 50, -30, 20), QStringLiteral("Label"));
    QCOMPARE(text->location().value(), v(70, 50));
    QCOMPARE(text->width().value(), 30.0);
    QCOMPARE(text->height().value(), 20.0);
    QCOMPARE(text->richText().value(), QStringLiteral("Label"));
    QCOMPARE(quint32(text->textColor().value()), 0xff445566u);
    ToolDefaults::instance()->resetToFactory();
}

void tst_DrawOps::joinsCallersTransaction()
{
    Document doc;
    doc.openTransaction(QStringLiteral("Script"));
    QVERIFY(Ops::drawLine(&doc, QPointF(0, 0), QPointF(10, 0)));
    QVERIFY(Ops::drawRectangle(&doc, QPointF(0, 0), QPointF(10, 10)));
    QVERIFY(doc.currentTransaction());
    doc.commitTransaction();
    QCOMPARE(doc.undoStackNames(), QStringList{"Script"});
    doc.undo();
    QVERIFY(doc.objects().empty());
}

void tst_DrawOps::finishesHeldTransactionFirst()
{
    Document doc;
    LineObject *first = Ops::drawLine(&doc, QPointF(0, 0), QPointF(10, 0));
    doc.openTransaction(QStringLiteral("Edit Viewport Camera"));
    int finishes = 0;
    doc.holdTransaction([&](Document::HeldInterrupt) { ++finishes; });
    first->label().setValue(QStringLiteral("moved"));

    // A refused call leaves the held transaction alone.
    QVERIFY(!Ops::drawLine(&doc, QPointF(1, 1), QPointF(1, 1)));
    QCOMPARE(finishes, 0);
    QVERIFY(doc.isTransactionHeld());

    QVERIFY(Ops::drawLine(&doc, QPointF(0, 5), QPointF(10, 5)));
    QCOMPARE(finishes, 1);
    QCOMPARE(doc.undoStackNames(), (QStringList{"Draw Line", "Edit Viewport Camera", "Draw Line"}));
}

void tst_DrawOps::refuseRemovesCreatedAndAbortsOnlyItsOwn()
{
    Document doc;
    LineObject *kept = Ops::drawLine(&doc, QPointF(0, 0), QPointF(10, 0));
    const QString label = kept->label().value();
    {
        Ops::OperationTransaction own(&doc, QStringLiteral("Own"));
        QVERIFY(own.ownsTransaction());
        kept->label().setValue(QStringLiteral("changed"));
        own.created(doc.addObject<LineObject>());
        own.refuse();
    }
    QCOMPARE(doc.objects().size(), size_t(1));
    QCOMPARE(kept->label().value(), label);
    QVERIFY(!doc.currentTransaction());
    QCOMPARE(doc.undoStackNames(), QStringList{"Draw Line"});

    doc.openTransaction(QStringLiteral("Caller"));
    {
        Ops::OperationTransaction joined(&doc, QStringLiteral("Inner"));
        QVERIFY(!joined.ownsTransaction());
        joined.created(doc.addObject<RectangleObject>());
        joined.refuse();
    }
    QVERIFY(doc.currentTransaction());
    QCOMPARE(doc.objects().size(), size_t(1));
    doc.commitTransaction();
    // Only the creation record was in the caller's step, and the refusal dropped it.
    QCOMPARE(doc.undoStackNames(), QStringList{"Draw Line"});

    // What a refused call created goes with everything it holds.
    {
        Ops::OperationTransaction own(&doc, QStringLiteral("Group"));
        auto *group = doc.addObject<SceneGroup>();
        auto *member = doc.addObject<LineObject>();
        group->children().addLink(member);
        member->parentGroup().setLink(group);
        own.created(group);
        own.refuse();
    }
    QCOMPARE(doc.objects().size(), size_t(1));
    QCOMPARE(doc.undoStackNames(), QStringList{"Draw Line"});
}

QTEST_GUILESS_MAIN(tst_DrawOps)
#include "tst_DrawOps.moc"
