// A text box places its content by its vertical anchor, offers handles only for a fixed box,
// and after an edit has its top-left corner at the origin without moving in the world.

#include "PrimitiveTestSupport.h"
#include "core/EditableAttribute.h"
#include "scene/objects/2d/TextObject.h"

#include <QTest>

using namespace Tavrin;
using PrimitiveTest::near;

using Placement = std::pair<double, double>;
Q_DECLARE_METATYPE(Placement)

class tst_TextObject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrimitiveTest::registerAll(); }
    void newTextBox();
    void verticalPlacement_data();
    void verticalPlacement();
    void cornerDragThenNormalize();
    void rightEdgeMovesOnlyTheRightSide();
};

void tst_TextObject::newTextBox()
{
    TextObject text;
    text.location().setValue({30, 40, 0});
    text.topLeft().setValue({5, 6, 0});
    QCOMPARE(text.label().value(), QStringLiteral("Text"));
    QCOMPARE(text.fontSize().value(), 12.0);
    QCOMPARE(quint32(text.textColor().value()), 0xFFFFFFFFu);
    QCOMPARE(text.appearance().fillOpacity().value(), 0.0);
    QCOMPARE(text.appearance().strokeColor().value(), 0);
    QVERIFY(text.editHandles().isEmpty());
    QVERIFY(text.editEdgesLocal().isEmpty());
    QVERIFY(text.extrusionFootprintLocal(48).isEmpty());
    QVERIFY(!text.extrusionFootprintClosed());
    const QRectF bounds = text.worldBounds();
    QVERIFY(near(bounds.topLeft(), QPointF(35, 46)));
    QVERIFY(bounds.width() < 1e-6 && bounds.height() < 1e-6);
    const QList<EditableAttribute> rows = text.editableAttributes();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].label, QStringLiteral("Alignment"));
    QCOMPARE(rows[0].kind, 7);
    QCOMPARE(rows[1].attribute, &text.listType());
    QCOMPARE(rows[1].kind, 9);
    QCOMPARE(rows[2].label, QStringLiteral("Vertical Align"));
    QCOMPARE(rows[2].kind, 8);
}

void tst_TextObject::verticalPlacement_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<Placement>("expected");
    QTest::newRow("fixed, top") << 100.0 << 0 << Placement{0, 0};
    QTest::newRow("fixed, middle") << 100.0 << 1 << Placement{0, 35};
    QTest::newRow("fixed, bottom") << 100.0 << 2 << Placement{0, 70};
    QTest::newRow("free, top") << 0.0 << 0 << Placement{0, 0};
    QTest::newRow("free, middle") << 0.0 << 1 << Placement{-15, 0};
    QTest::newRow("free, bottom") << 0.0 << 2 << Placement{-30, 0};
    QTest::newRow("anchor 5 is bottom") << 100.0 << 5 << Placement{0, 70};
    QTest::newRow("anchor -1 is top") << 0.0 << -1 << Placement{0, 0};
}

void tst_TextObject::verticalPlacement()
{
    QFETCH(double, height);
    QFETCH(int, anchor);
    QFETCH(Placement, expected);
    TextObject text;
    text.height().setValue(height);
    text.verticalAnchor().setValue(anchor);
    const Placement got = text.verticalPlacement(30);
    QCOMPARE(got.first + 0.0, expected.first);
    QCOMPARE(got.second + 0.0, expected.second);
}

void tst_TextObject::cornerDragThenNormalize()
{
    Document doc;
    auto *text = SceneTest::add<TextObject>(doc);
    text->location().setValue({1000, 2000, 0});
    text->rotation().setValue({0, 0, 0.5});
    text->width().setValue(100);
    text->height().setValue(50);
    QCOMPARE(text->editHandles().size(), 4);

    QVERIFY(text->moveEditVertex(0, QPointF(120, 60)));
    QCOMPARE(text->topLeft().value(), glm::dvec3(120, 60, 0));
    QCOMPARE(text->width().value(), -20.0);
    QCOMPARE(text->height().value(), -10.0);
    const QPointF lowCorner = text->localToWorld(QPointF(100, 50));

    text->normalizeAfterEdit();
    QCOMPARE(text->topLeft().value(), glm::dvec3(0, 0, 0));
    QCOMPARE(text->width().value(), 20.0);
    QCOMPARE(text->height().value(), 10.0);
    QVERIFY(near(text->localToWorld(QPointF(0, 0)), lowCorner, 1e-9));
    QVERIFY(text->extrusionFootprintClosed());
}

void tst_TextObject::rightEdgeMovesOnlyTheRightSide()
{
    TextObject text;
    text.topLeft().setValue({10, 20, 3});
    text.width().setValue(100);
    text.height().setValue(50);
    QVERIFY(text.moveEditEdge(1, QPointF(300, 7), QPointF(-1, -1)));
    QCOMPARE(text.topLeft().value(), glm::dvec3(10, 20, 3));
    QCOMPARE(text.width().value(), 290.0);
    QCOMPARE(text.height().value(), 50.0);
    QVERIFY(!text.moveEditEdge(4, QPointF(), QPointF()));
    QVERIFY(!text.moveEditVertex(4, QPointF()));
}

QTEST_GUILESS_MAIN(tst_TextObject)
#include "tst_TextObject.moc"
