// The drawing gesture places points by click, move, click or by press, drag, release: a press
// becomes a drag only beyond 6 pixels, a drag released within 200 ms counts as a click, typed
// values replace the cursor until applied, Escape and the right button abandon the gesture,
// and the readout, echo and hints describe exactly the state the gesture is in.

#include "../ConfigSandbox.h"
#include "ToolTestHost.h"
#include "core/Document.h"
#include "scene/data/SceneUnits.h"
#include "tools/drawing/DrawingTool.h"
#include "tools/drawing/KeybindingsManager.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;

namespace {

// Records every placed point and finishes after `pointsNeeded` of them.
class ProbeTool : public DrawingTool
{
public:
    int pointsNeeded = 2;
    QList<QPointF> placed;
    int cancelled = 0;

    void onPointPlaced(const QPointF &point, Document *) override
    {
        placed << point;
        if (placed.size() >= pointsNeeded) {
            finishDrawing();
        }
    }
    void onDrawingCancelled() override { ++cancelled; }
};

struct Fixture
{
    Document document;
    ProbeTool tool;
    qint64 clock = 0;
    ToolTestHost host{tool, &document};

    Fixture()
    {
        tool.setClock([this] { return clock; });
        tool.activate(&document);
    }
};

bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

} // namespace

class tst_DrawingTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clickMoveClick();
    void dragThresholdAndQuickRelease_data();
    void dragThresholdAndQuickRelease();
    void cancelling();
    void typedPoint_data();
    void typedPoint();
    void typedValueOutranksTheMouse();
    void readout_data();
    void readout();
    void echoAndHints();
    void deactivateCancels();

private:
    ConfigSandbox *m_sandbox = nullptr;
};

void tst_DrawingTool::initTestCase()
{
    m_sandbox = new ConfigSandbox;
    KeybindingsManager::instance();
    SceneUnits::instance()->setUnit(SceneUnits::Millimetres);
}

void tst_DrawingTool::clickMoveClick()
{
    Fixture f;
    QVERIFY(!f.host.move(QPointF(3, 3)));
    QVERIFY(f.host.press(QPointF(10, 10)));
    QCOMPARE(f.tool.gestureState(), int(DrawingTool::Pressed));
    QVERIFY(f.tool.placed.isEmpty());
    QVERIFY(f.host.release(QPointF(10, 10)));
    QCOMPARE(f.tool.placed, QList<QPointF>{QPointF(10, 10)});
    QCOMPARE(f.tool.gestureState(), int(DrawingTool::Placing));
    QVERIFY(f.tool.needsMouseTracking());
    QCOMPARE(f.tool.drawingAnchor().value(), QPointF(10, 10));

    QVERIFY(f.host.move(QPointF(50, 10)));
    QCOMPARE(f.tool.previewLine(), QLineF(QPointF(10, 10), QPointF(50, 10)));
    QVERIFY(f.host.press(QPointF(60, 10)));
    QCOMPARE(f.tool.placed.size(), 2);
    QCOMPARE(f.tool.gestureState(), int(DrawingTool::Idle));
    QVERIFY(f.tool.previewLine().isNull());
    // The release of the finishing click belongs to nobody.
    QVERIFY(!f.host.release(QPointF(60, 10)));
}

void tst_DrawingTool::dragThresholdAndQuickRelease_data()
{
    QTest::addColumn<double>("dragTo");
    QTest::addColumn<qint64>("heldMs");
    QTest::addColumn<int>("placedAfterRelease");
    QTest::addColumn<int>("stateAfterRelease");
    QTest::newRow("6 pixels is no drag") << 6.0 << qint64(500) << 1 << int(DrawingTool::Placing);
    QTest::newRow("quick flick counts as a click")
        << 50.0 << qint64(150) << 1 << int(DrawingTool::Placing);
    QTest::newRow("199 ms is still quick") << 50.0 << qint64(199) << 1 << int(DrawingTool::Placing);
    QTest::newRow("200 ms places the end") << 50.0 << qint64(200) << 2 << int(DrawingTool::Idle);
    QTest::newRow("slow drag places the end") << 50.0 << qint64(300) << 2 << int(DrawingTool::Idle);
}

void tst_DrawingTool::dragThresholdAndQuickRelease()
{
    QFETCH(double, dragTo);
    QFETCH(qint64, heldMs);
    QFETCH(int, placedAfterRelease);
    QFETCH(int, stateAfterRelease);
    Fixture f;
    f.clock = 1000;
    f.host.press(QPointF(0, 0));
    QVERIFY(f.host.move(QPointF(dragTo, 0), Qt::LeftButton));
    const bool dragged = dragTo > DrawingTool::kDragThresholdPx;
    QCOMPARE(f.tool.isDragging(), dragged);
    QCOMPARE(f.tool.placed.size(), dragged ? 1 : 0);
    f.clock += heldMs;
    QVERIFY(f.host.release(QPointF(dragTo, 0)));
    QCOMPARE(f.tool.placed.size(), placedAfterRelease);
    QCOMPARE(f.tool.placed.first(), QPointF(0, 0));
    QCOMPARE(f.tool.gestureState(), stateAfterRelease);
    QVERIFY(!f.tool.isDragging());
    if (stateAfterRelease == DrawingTool::Placing) {
        // The tool waits for a click at the next point.
        f.host.click(QPointF(80, 0));
        QCOMPARE(f.tool.placed.last(), QPointF(80, 0));
        QCOMPARE(f.tool.gestureState(), int(DrawingTool::Idle));
    }
}

void tst_DrawingTool::cancelling()
{
    Fixture f;
    // Idle: a right press is consumed and changes nothing; Escape is left to the view.
    QVERIFY(f.host.press(QPointF(1, 1), Qt::RightButton));
    QVERIFY(!f.host.key(Qt::Key_Escape));
    QCOMPARE(f.tool.cancelled, 0);

    f.host.click(QPointF(0, 0));
    f.host.type(QStringLiteral("12"));
    QVERIFY(f.host.key(Qt::Key_Escape));
    QCOMPARE(f.tool.gestureState(), int(DrawingTool::Idle));
    QCOMPARE(f.tool.typedText(), QString());
    QCOMPARE(f.tool.cancelled, 1);

    f.host.press(QPointF(0, 0));
    QVERIFY(f.host.press(QPointF(0, 0), Qt::RightButton));
    QCOMPARE(f.tool.gestureState(), int(DrawingTool::Idle));
    QCOMPARE(f.tool.cancelled, 2);
    QVERIFY(f.tool.placed.size() == 1);
}

void tst_DrawingTool::typedPoint_data()
{
    QTest::addColumn<QPointF>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QPointF>("end");
    QTest::newRow("length keeps the cursor's angle")
        << QPointF(300, 0) << "100" << QPointF(1000, 0);
    QTest::newRow("length and angle 0 point to -y")
        << QPointF(300, 0) << "100,0" << QPointF(0, -1000);
    QTest::newRow("angle 180 points to +y") << QPointF(300, 0) << "10,180" << QPointF(0, 100);
    QTest::newRow("a foot mark in millimetres") << QPointF(300, 0) << "1'" << QPointF(3048, 0);
    QTest::newRow("an inch mark") << QPointF(300, 0) << "10\"" << QPointF(2540, 0);
}

void tst_DrawingTool::typedPoint()
{
    QFETCH(QPointF, cursor);
    QFETCH(QString, typed);
    QFETCH(QPointF, end);
    Fixture f;
    f.host.click(QPointF(0, 0));
    f.host.move(cursor);
    for (QChar c : typed) {
        f.host.key(c == u'\'' ? Qt::Key_Apostrophe
                              : (c == u'"' ? Qt::Key_QuoteDbl : ToolTestHost::keyFor(c)),
                   QString(c));
    }
    QVERIFY2(
        near(f.tool.current(), end),
        qPrintable(QStringLiteral("%1 %2").arg(f.tool.current().x()).arg(f.tool.current().y())));
    QVERIFY(f.host.key(Qt::Key_Return, QStringLiteral("\r")));
    QCOMPARE(f.tool.placed.size(), 2);
    QVERIFY(near(f.tool.placed.last(), end));
}

void tst_DrawingTool::typedValueOutranksTheMouse()
{
    Fixture f;
    f.tool.pointsNeeded = 3;
    f.host.click(QPointF(0, 0));
    f.host.move(QPointF(200, 0));
    QSignalSpy preview(&f.tool, &Tool::previewChanged);
    f.host.type(QStringLiteral("50"));
    QVERIFY(preview.count() > 0);
    QVERIFY(near(f.tool.current(), QPointF(500, 0)));
    QVERIFY(f.host.move(QPointF(900, 900)));
    QVERIFY(near(f.tool.current(), QPointF(500, 0)));
    // A click while typing places the typed point, not the clicked one.
    f.host.press(QPointF(900, 900));
    QVERIFY(near(f.tool.placed.last(), QPointF(500, 0)));
    QCOMPARE(f.tool.anchor(), f.tool.placed.last());
    QCOMPARE(f.tool.typedText(), QString());
    // Tab with nothing typed turns entry on at the cursor; Tab again hands back the pointer.
    f.host.release(QPointF(900, 900));
    f.host.move(QPointF(500, 300));
    QVERIFY(f.host.key(Qt::Key_Tab, QStringLiteral("\t")));
    QVERIFY(f.tool.typedEntryInUse());
    QVERIFY(near(f.tool.current(), QPointF(500, 300)));
    QVERIFY(f.host.key(Qt::Key_Tab, QStringLiteral("\t")));
    QVERIFY(!f.tool.typedEntryInUse());
    QVERIFY(!f.host.key(Qt::Key_Q, QStringLiteral("q")));
}

void tst_DrawingTool::readout_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QString>("text");
    QTest::newRow("up the screen in metres")
        << int(SceneUnits::Metres) << QPointF(0, -10000) << "1.00 m  ∠ 0.0°";
    QTest::newRow("towards -x") << int(SceneUnits::Millimetres) << QPointF(-250, 0)
                                << QStringLiteral("25 mm  ∠ 270.0°");
    QTest::newRow("just left of up rounds to 0.0")
        << int(SceneUnits::Millimetres) << QPointF(-0.001, -1000) << "100 mm  ∠ 0.0°";
    QTest::newRow("same point, no readout")
        << int(SceneUnits::Millimetres) << QPointF(0, 1e-13) << "";
}

void tst_DrawingTool::readout()
{
    QFETCH(int, unit);
    QFETCH(QPointF, end);
    QFETCH(QString, text);
    SceneUnits::instance()->setUnit(SceneUnits::Unit(unit));
    Fixture f;
    QCOMPARE(f.tool.previewText(), QString());
    f.host.click(QPointF(0, 0));
    f.host.move(end);
    QCOMPARE(f.tool.previewText(), text);
    f.tool.setViewScale(2.0);
    QCOMPARE(f.tool.previewTextPos(), end + QPointF(9, 9));
    SceneUnits::instance()->setUnit(SceneUnits::Millimetres);
}

void tst_DrawingTool::echoAndHints()
{
    Fixture f;
    InputHints hints = f.tool.inputHints({});
    QCOMPARE(hints.size(), 1);
    QCOMPARE(hints.at(0).label, QStringLiteral("Place point"));
    QCOMPARE(hints.at(0).chords.size(), 2);

    f.host.click(QPointF(0, 0));
    hints = f.tool.inputHints({});
    QCOMPARE(hints.size(), 3);
    QCOMPARE(hints.at(0).label, QStringLiteral("Next point"));
    QCOMPARE(hints.at(0).chords.size(), 1);
    QCOMPARE(hints.at(1).label, QStringLiteral("Cancel"));
    QCOMPARE(hints.at(2).label, QStringLiteral("Type value"));

    f.host.type(QStringLiteral("250"));
    QCOMPARE(f.tool.previewText(), QStringLiteral("→ L 250 mm"));
    f.host.type(QStringLiteral(","));
    QCOMPARE(f.tool.previewText(), QStringLiteral("→ L 250 mm\n  ∠ _ °"));
    hints = f.tool.inputHints({});
    QCOMPARE(hints.size(), 4);
    QCOMPARE(hints.at(2).label, QStringLiteral("Apply"));
    QCOMPARE(hints.at(3).label, QStringLiteral("Use cursor"));
    QVERIFY(hints.at(3).active);
    QCOMPARE(f.tool.typedValueMaxFields(), 2);
}

void tst_DrawingTool::deactivateCancels()
{
    Fixture f;
    f.host.click(QPointF(0, 0));
    f.host.type(QStringLiteral("5"));
    f.tool.deactivate();
    QCOMPARE(f.tool.gestureState(), int(DrawingTool::Idle));
    QCOMPARE(f.tool.typedText(), QString());
    QCOMPARE(f.tool.cancelled, 1);
    QCOMPARE(f.tool.document(), nullptr);
}

QTEST_MAIN(tst_DrawingTool)
#include "tst_DrawingTool.moc"
