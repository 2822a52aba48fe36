// Fit-point splines pass through every kept point with the right end conditions and span counts.
#include "scene/objects/2d/FitSpline.h"

#include <QtTest>

using namespace Tavrin;

using PointList = std::vector<QPointF>;
using SpanList = std::vector<SplineSpan>;
Q_DECLARE_METATYPE(PointList)
Q_DECLARE_METATYPE(SpanList)

namespace {

bool near(const QPointF &a, const QPointF &b, double eps = 1e-6)
{
    return std::abs(a.x() - b.x()) <= eps && std::abs(a.y() - b.y()) <= eps;
}

QString describe(const SplineSpan &s)
{
    return QStringLiteral("(%1,%2) (%3,%4) (%5,%6) (%7,%8)")
        .arg(s.start.x()).arg(s.start.y()).arg(s.control1.x()).arg(s.control1.y())
        .arg(s.control2.x()).arg(s.control2.y()).arg(s.end.x()).arg(s.end.y());
}

SpanList squareSpans()
{
    const SplineSpan first{{0, 0}, {2.5, -2.5}, {7.5, -2.5}, {10, 0}};
    auto rotate = [](const QPointF &p) { return QPointF(10.0 - p.y(), p.x()); };
    SpanList spans{first};
    for (int i = 1; i < 4; ++i) {
        const SplineSpan &s = spans.back();
        spans.push_back({rotate(s.start), rotate(s.control1), rotate(s.control2), rotate(s.end)});
    }
    return spans;
}

} // namespace

class tst_FitSpline : public QObject
{
    Q_OBJECT

private slots:
    void spans_data();
    void spans();
    void pathShape_data();
    void pathShape();
    void curveInterpolatesWithContinuousSlope();
    void tridiagonalSolve();
};

void tst_FitSpline::spans_data()
{
    QTest::addColumn<PointList>("points");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QPointF>("startTangent");
    QTest::addColumn<QPointF>("endTangent");
    QTest::addColumn<SpanList>("expected");

    const PointList arch{{0, 0}, {1, 1}, {2, 0}};
    const SpanList natural{{{0, 0}, {1.0 / 3, 0.5}, {2.0 / 3, 1}, {1, 1}},
                           {{1, 1}, {4.0 / 3, 1}, {5.0 / 3, 0.5}, {2, 0}}};
    const SpanList clamped{{{0, 0}, {0.471405, 0}, {0.735702, 1}, {1, 1}},
                           {{1, 1}, {1.264298, 1}, {1.528595, 0}, {2, 0}}};
    QTest::newRow("open natural") << arch << false << QPointF() << QPointF() << natural;
    QTest::newRow("open clamped") << arch << false << QPointF(1, 0) << QPointF(1, 0) << clamped;
    QTest::newRow("tangent length ignored")
        << arch << false << QPointF(5, 0) << QPointF(5, 0) << clamped;
    QTest::newRow("tiny tangent is none")
        << arch << false << QPointF(1e-13, 0) << QPointF(0, 1e-13) << natural;

    const PointList square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QTest::newRow("closed square") << square << true << QPointF() << QPointF() << squareSpans();
    QTest::newRow("closed ignores tangents")
        << square << true << QPointF(1, 3) << QPointF(-2, 1) << squareSpans();
    QTest::newRow("closing repeat dropped")
        << PointList{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}} << true << QPointF() << QPointF()
        << squareSpans();
    QTest::newRow("near duplicate dropped")
        << PointList{{0, 0}, {10, 0}, {10, 1e-7}, {10, 10}, {0, 10}} << true << QPointF()
        << QPointF() << squareSpans();

    const SpanList straight{{{0, 0}, {1, 2}, {2, 4}, {3, 6}}};
    QTest::newRow("two points open")
        << PointList{{0, 0}, {3, 6}} << false << QPointF(1, 0) << QPointF() << straight;
    QTest::newRow("two points closed")
        << PointList{{0, 0}, {3, 6}} << true << QPointF() << QPointF() << straight;
    QTest::newRow("one point") << PointList{{4, 4}} << false << QPointF() << QPointF()
                               << SpanList{};
    QTest::newRow("collapsed points")
        << PointList{{1, 1}, {1, 1 + 5e-7}, {1 + 9e-7, 1}} << false << QPointF() << QPointF()
        << SpanList{};
    QTest::newRow("no points") << PointList{} << true << QPointF() << QPointF() << SpanList{};
}

void tst_FitSpline::spans()
{
    QFETCH(PointList, points);
    QFETCH(bool, closed);
    QFETCH(QPointF, startTangent);
    QFETCH(QPointF, endTangent);
    QFETCH(SpanList, expected);

    const SpanList spans = buildFitSplineBeziers(points, closed, startTangent, endTangent);
    QCOMPARE(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        const SplineSpan &s = spans[i];
        const SplineSpan &e = expected[i];
        QVERIFY2(near(s.start, e.start) && near(s.control1, e.control1) &&
                     near(s.control2, e.control2) && near(s.end, e.end),
                 qPrintable(QStringLiteral("span %1: got %2, want %3")
                                .arg(i).arg(describe(s), describe(e))));
    }
}

void tst_FitSpline::pathShape_data()
{
    QTest::addColumn<PointList>("points");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("elementCount");
    QTest::addColumn<bool>("endsAtStart");

    // A cubic takes three elements; closing a subpath adds a line back to the start.
    QTest::newRow("empty") << PointList{} << false << 0 << false;
    QTest::newRow("lone point") << PointList{{2, 3}, {2, 3}} << true << 1 << true;
    QTest::newRow("two closed") << PointList{{0, 0}, {3, 6}} << true << 5 << true;
    QTest::newRow("square closed")
        << PointList{{0, 0}, {10, 0}, {10, 10}, {0, 10}} << true << 13 << true;
    QTest::newRow("arch open") << PointList{{0, 0}, {1, 1}, {2, 0}} << false << 7 << false;
}

void tst_FitSpline::pathShape()
{
    QFETCH(PointList, points);
    QFETCH(bool, closed);
    QFETCH(int, elementCount);
    QFETCH(bool, endsAtStart);

    const QPainterPath path = buildFitSplinePath(points, closed, QPointF(), QPointF());
    QCOMPARE(path.elementCount(), elementCount);
    if (elementCount > 0) {
        QCOMPARE(path.elementAt(0).type, QPainterPath::MoveToElement);
        const QPointF last = path.elementAt(elementCount - 1);
        QCOMPARE(near(last, points.front()), endsAtStart);
    }
}

void tst_FitSpline::curveInterpolatesWithContinuousSlope()
{
    // Uneven spacing makes chord-length parameterisation matter.
    const PointList points{{0, 0}, {1, 3}, {7, 2}, {8, -4}, {20, 0}};
    for (bool closed : {false, true}) {
        const SpanList spans = buildFitSplineBeziers(points, closed, QPointF(), QPointF());
        QCOMPARE(spans.size(), closed ? points.size() : points.size() - 1);
        for (size_t i = 0; i < spans.size(); ++i) {
            QVERIFY(near(spans[i].start, points[i]));
            const SplineSpan &next = spans[(i + 1) % spans.size()];
            if (!closed && i + 1 == spans.size()) {
                QVERIFY(near(spans[i].end, points.back()));
                continue;
            }
            QVERIFY(near(spans[i].end, next.start));
            // Derivatives per unit chord length meet: 3 (end - control2) / h matches.
            const double h0 = std::hypot(spans[i].end.x() - spans[i].start.x(),
                                         spans[i].end.y() - spans[i].start.y());
            const double h1 = std::hypot(next.end.x() - next.start.x(),
                                         next.end.y() - next.start.y());
            const QPointF out = (spans[i].end - spans[i].control2) / h0;
            const QPointF in = (next.control1 - next.start) / h1;
            QVERIFY2(near(out, in, 1e-9), qPrintable(QStringLiteral("joint %1").arg(i)));
        }
    }
}

void tst_FitSpline::tridiagonalSolve()
{
    // 2x + y = 3; x + 4y + z = 6; y + 3z = 4  ->  x = y = z = 1.
    const std::vector<double> x =
        detail::splineSolveTridiag({0, 1, 1}, {2, 4, 3}, {1, 1, 0}, {3, 6, 4});
    QCOMPARE(x.size(), size_t(3));
    for (double v : x) {
        QVERIFY(std::abs(v - 1.0) < 1e-12);
    }
    const std::vector<double> single = detail::splineSolveTridiag({0}, {4}, {0}, {2});
    QCOMPARE(single, std::vector<double>{0.5});
}

QTEST_GUILESS_MAIN(tst_FitSpline)
#include "tst_FitSpline.moc"
