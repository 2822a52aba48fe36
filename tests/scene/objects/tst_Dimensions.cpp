// Dimensions measure and format their length by unit, scale and rounding, rebuild their parts
// with readable upright labels, follow a measuring viewport's scale without undo steps of
// their own, and keep their part links on their own members when copied.

#include "PrimitiveTestSupport.h"
#include "core/EditableAttribute.h"
#include "core/Transaction.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneUnits.h"
#include "scene/objects/2d/DimensionAlignedObject.h"
#include "scene/objects/2d/DimensionLinearObject.h"
#include "scene/objects/2d/DimensionRadiusObject.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PolylineObject.h"
#include "scene/objects/2d/TextObject.h"
#include "scene/objects/GeneralSceneDescription.h"
#include "scene/objects/2d/Viewport.h"

#include <QStandardPaths>
#include <QTest>

#include <numbers>

using namespace Tavrin;
using PrimitiveTest::near;

namespace {

constexpr double kPi = std::numbers::pi;

template <class T>
T *dimension(Document &doc, QPointF p1, QPointF p2, QPointF linePoint)
{
    auto *d = SceneTest::add<T>(doc);
    d->unit().setValue(SceneUnits::Millimetres);
    d->point1().setValue({p1.x(), p1.y(), 0});
    d->point2().setValue({p2.x(), p2.y(), 0});
    d->linePoint().setValue({linePoint.x(), linePoint.y(), 0});
    d->buildChildren(&doc);
    return d;
}

QPointF start(const LineObject *line)
{
    const glm::dvec3 l = line->location().value();
    return QPointF(l.x + line->startPoint().value().x, l.y + line->startPoint().value().y);
}

QPointF end(const LineObject *line)
{
    const glm::dvec3 l = line->location().value();
    return QPointF(l.x + line->endPoint().value().x, l.y + line->endPoint().value().y);
}

bool recorded(const Document &doc, const QString &name)
{
    for (const auto &step : doc.undoStack()) {
        for (const AttributeSnapshot &s : step->snapshots()) {
            if (s.propertyName == name) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class tst_Dimensions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formatting_data();
    void formatting();
    void measuredValue();
    void linearParts();
    void labelStaysUpright_data();
    void labelStaysUpright();
    void overrideTextIsEscaped();
    void radiusDimension();
    void viewportScaleIsMirroredWithoutUndo();
    void endpointValidity();
    void paperTextUsesPaperPoints();
    void duplicateRepointsParts();
    void editorRows();
};

void tst_Dimensions::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    PrimitiveTest::registerAll();
    SceneUnits::instance()->setUnit(SceneUnits::Metres);
}

void tst_Dimensions::formatting_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("rounding");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("text");
    QTest::newRow("metres") << 2 << 1 << 1.0 << 0.0 << false << 10000.0 << "1.0";
    QTest::newRow("metres trimmed") << 2 << 1 << 1.0 << 0.0 << true << 10000.0 << "1";
    QTest::newRow("negative precision is one") << 2 << -3 << 1.0 << 0.0 << false << 10000.0
                                               << "1.0";
    QTest::newRow("unknown unit is the display unit") << 99 << 1 << 1.0 << 0.0 << false
                                                      << 10000.0 << "1.0";
    QTest::newRow("rounding after scale") << 0 << 0 << 1.0 << 50.0 << false << 1230.0 << "125";
    QTest::newRow("scale") << 0 << 1 << 2.0 << 0.0 << false << -1000.0 << "200.0";
    QTest::newRow("zero scale is one") << 0 << 1 << 0.0 << 0.0 << false << 1000.0 << "100.0";
    QTest::newRow("centimetres trimmed") << 1 << 3 << 1.0 << 0.0 << true << 1234.0 << "12.34";
    QTest::newRow("inches") << 4 << 2 << 1.0 << 0.0 << false << 254.0 << "1.00";
    QTest::newRow("yards") << 6 << 1 << 1.0 << 0.0 << false << 9144.0 << "1.0";
    QTest::newRow("kilometres") << 7 << 2 << 1.0 << 0.0 << false << 25000000.0 << "2.50";
    QTest::newRow("feet use the unit's own notation")
        << 3 << 1 << 1.0 << 0.0 << false << 3048.0
        << SceneUnits::format(3048.0, SceneUnits::Feet, 1, false);
    QTest::newRow("feet and inches")
        << 5 << 2 << 1.0 << 0.0 << true << 4000.0
        << SceneUnits::format(4000.0, SceneUnits::FeetInches, 2, true);
}

void tst_Dimensions::formatting()
{
    QFETCH(int, unit);
    QFETCH(int, precision);
    QFETCH(double, scale);
    QFETCH(double, rounding);
    QFETCH(bool, trim);
    QFETCH(double, length);
    QFETCH(QString, text);
    DimensionLinearObject d;
    d.unit().setValue(unit);
    d.precision().setValue(precision);
    d.measurementScale().setValue(scale);
    d.rounding().setValue(rounding);
    d.suppressTrailingZeros().setValue(trim);
    QCOMPARE(d.formatMeasurement(length), text);
    d.textPrefix().setValue(QStringLiteral("L="));
    d.textSuffix().setValue(QStringLiteral(" (typ)"));
    QCOMPARE(d.formatMeasurement(length), QStringLiteral("L=") + text + QStringLiteral(" (typ)"));
}

void tst_Dimensions::measuredValue()
{
    DimensionLinearObject linear;
    DimensionAlignedObject aligned;
    for (DimensionLinearObject *d : {&linear, static_cast<DimensionLinearObject *>(&aligned)}) {
        d->point1().setValue({0, 0, 0});
        d->point2().setValue({1000, 500, 0});
        d->dimLineAngle().setValue(kPi / 2);
    }
    QVERIFY(std::abs(linear.measuredValue() - 500) < 1e-9);
    QVERIFY(std::abs(aligned.measuredValue() - std::hypot(1000, 500)) < 1e-9);
    QCOMPARE(linear.label().value(), QStringLiteral("Linear Dimension"));
    QCOMPARE(aligned.label().value(), QStringLiteral("Aligned Dimension"));
}

void tst_Dimensions::linearParts()
{
    Document doc;
    auto *d = dimension<DimensionLinearObject>(doc, {0, 0}, {1000, 0}, {0, 1000});
    const std::vector<DocumentObject *> &members = d->children().targets();
    QCOMPARE(members.size(), size_t(6));
    QCOMPARE(members[0], d->extLine1().target());
    QCOMPARE(members[1], d->extLine2().target());
    QCOMPARE(members[2], d->dimLine().target());
    QCOMPARE(members[3], d->arrow1().target());
    QCOMPARE(members[4], d->arrow2().target());
    QCOMPARE(members[5], d->labelLink().target());
    QCOMPARE(d->labelObject(), members[5]);

    auto *line = qobject_cast<LineObject *>(members[2]);
    QVERIFY(near(start(line), QPointF(0, 1000)) && near(end(line), QPointF(1000, 1000)));
    QVERIFY(SceneTest::near(line->location().value(), {500, 1000, 0}));
    auto *ext1 = qobject_cast<LineObject *>(members[0]);
    QVERIFY(near(start(ext1), QPointF(0, 450)) && near(end(ext1), QPointF(0, 1750)));

    auto *arrow = qobject_cast<PolylineObject *>(members[3]);
    QVERIFY(arrow->appearance().isClosed().value());
    QCOMPARE(arrow->appearance().fillOpacity().value(), 1.0);
    const glm::dvec3 c = arrow->location().value();
    const std::vector<glm::dvec3> pts = arrow->points().value();
    QCOMPARE(pts.size(), size_t(3));
    QVERIFY(near(QPointF(c.x + pts[0].x, c.y + pts[0].y), QPointF(0, 1000)));  // tip
    QVERIFY(near(QPointF(c.x + pts[1].x, c.y + pts[1].y), QPointF(1500, 730)));
    QVERIFY(near(QPointF(c.x + pts[2].x, c.y + pts[2].y), QPointF(1500, 1270)));

    auto *text = qobject_cast<TextObject *>(members[5]);
    QCOMPARE(text->richText().value(), QStringLiteral("<p>100.0</p>"));
    QVERIFY(SceneTest::near(text->location().value(), {500, 1000 - 254.0 * 12 * 0.7, 0}, 1e-9));
    QCOMPARE(text->verticalAnchor().value(), 1);
    QCOMPARE(text->appearance().strokeWidth().value(), 0.0);
    QCOMPARE(text->appearance().fillOpacity().value(), 0.0);
    QVERIFY(near(d->textHandleWorld(), QPointF(500, 1000 - 254.0 * 12 * 0.7)));

    // A change of the dimension rewrites the parts in the same step.
    doc.openTransaction(QStringLiteral("Move point"));
    d->point2().setValue({2000, 0, 0});
    d->textOffset().setValue({10, 20, 0});
    doc.commitTransaction();
    QCOMPARE(text->richText().value(), QStringLiteral("<p>200.0</p>"));
    QVERIFY(SceneTest::near(text->location().value(), {1010, 1020 - 254.0 * 12 * 0.7, 0}, 1e-9));
    doc.undo();
    QCOMPARE(text->richText().value(), QStringLiteral("<p>100.0</p>"));
    QVERIFY(near(end(line), QPointF(1000, 1000)));
}

void tst_Dimensions::labelStaysUpright_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("labelDegrees");
    QTest::newRow("120 turns to -60") << 120.0 << -60.0;
    QTest::newRow("90 turns to -90") << 90.0 << -90.0;
    QTest::newRow("-90 stays") << -90.0 << -90.0;
    QTest::newRow("-150 turns to 30") << -150.0 << 30.0;
    QTest::newRow("45 stays") << 45.0 << 45.0;
}

void tst_Dimensions::labelStaysUpright()
{
    QFETCH(double, degrees);
    QFETCH(double, labelDegrees);
    Document doc;
    const double a = degrees * kPi / 180;
    const QPointF p2(1000 * std::cos(a), 1000 * std::sin(a));
    auto *d = dimension<DimensionAlignedObject>(doc, {0, 0}, p2, {0, 0});
    const double z = d->labelObject()->rotation().value().z;
    QVERIFY2(std::abs(z - labelDegrees * kPi / 180) < 1e-9, qPrintable(QString::number(z)));
}

void tst_Dimensions::overrideTextIsEscaped()
{
    Document doc;
    auto *d = dimension<DimensionLinearObject>(doc, {0, 0}, {1000, 0}, {0, 500});
    doc.openTransaction(QStringLiteral("Override"));
    d->overrideText().setValue(QStringLiteral("< 3 m & \"clear\""));
    doc.commitTransaction();
    QCOMPARE(d->labelObject()->richText().value(),
             QStringLiteral("<p>&lt; 3 m &amp; &quot;clear&quot;</p>"));
}

void tst_Dimensions::radiusDimension()
{
    Document doc;
    auto *d = SceneTest::add<DimensionRadiusObject>(doc);
    d->unit().setValue(SceneUnits::Millimetres);
    d->arcPoint().setValue({3000, 4000, 0});
    d->buildChildren(&doc);
    QCOMPARE(d->label().value(), QStringLiteral("Radius Dimension"));
    QCOMPARE(d->measuredValue(), 5000.0);
    QCOMPARE(d->measurementText(), QStringLiteral("R500.0"));
    QCOMPARE(d->children().targets().size(), size_t(4));
    auto *radial = qobject_cast<LineObject *>(d->radialLine().target());
    QVERIFY(near(start(radial), QPointF(0, 0)) && near(end(radial), QPointF(3000, 4000)));
    auto *leader = qobject_cast<LineObject *>(d->leaderLine().target());
    QVERIFY(near(start(leader), QPointF(3000, 4000)) && near(end(leader), QPointF(3000, 4000)));
    // Without a leader the label sits one arrow size beyond the arc point.
    const glm::dvec3 at = d->labelObject()->location().value();
    QVERIFY(std::abs(at.x - 3900) < 1e-9);
    QVERIFY(std::abs(at.y - (5200 - 254.0 * 12 * 0.7)) < 1e-9);

    doc.openTransaction(QStringLiteral("Leader"));
    d->leaderLength().setValue(500);
    doc.commitTransaction();
    QVERIFY(near(end(leader), QPointF(3300, 4400)));
}

void tst_Dimensions::viewportScaleIsMirroredWithoutUndo()
{
    Document doc;
    auto *viewport = SceneTest::add<Viewport>(doc);
    viewport->sourceScale().setValue(50);
    auto *d = dimension<DimensionLinearObject>(doc, {0, 0}, {100, 0}, {0, 50});
    doc.openTransaction(QStringLiteral("Snap"));
    d->endpoint1().viewport.setLink(viewport);
    doc.commitTransaction();
    QCOMPARE(d->measurementScale().value(), 50.0);
    QCOMPARE(d->labelObject()->richText().value(), QStringLiteral("<p>500.0</p>"));

    doc.openTransaction(QStringLiteral("Rescale viewport"));
    viewport->sourceScale().setValue(100);
    doc.commitTransaction();
    QCOMPARE(d->measurementScale().value(), 100.0);
    QCOMPARE(d->labelObject()->richText().value(), QStringLiteral("<p>1000.0</p>"));
    QVERIFY(!recorded(doc, QStringLiteral("MeasurementScale")));
    QCOMPARE(d->editableAttributes()[13].label, QStringLiteral("Measure Scale"));
    QVERIFY(d->editableAttributes()[13].readOnly);
}

void tst_Dimensions::endpointValidity()
{
    Document doc;
    auto *viewport = SceneTest::add<Viewport>(doc);
    auto *target = SceneTest::add<LineObject>(doc);
    auto *d = dimension<DimensionLinearObject>(doc, {0, 0}, {100, 0}, {0, 50});
    d->endpoint1().viewport.setLink(viewport);
    d->endpoint1().sourceObjectId.setValue(target->id().toString());
    d->endpoint2().valid.setValue(true);
    d->recompute();
    // The viewport lists nothing as shown: the source is no longer in its scope.
    QVERIFY(!d->endpoint1().valid.value());
    // Without a viewport the flag stays as it is.
    QVERIFY(d->endpoint2().valid.value());
    d->endpoint1().valid.setValue(true);
    d->endpoint1().sourceObjectId.setValue(QString());
    d->recompute();
    QVERIFY(!d->endpoint1().valid.value());
}

void tst_Dimensions::paperTextUsesPaperPoints()
{
    Document doc;
    auto *paper = SceneTest::add<PaperProperties>(doc);
    auto *sheet = SceneTest::add<GeneralSceneDescription>(doc);
    sheet->paperSetup().setLink(paper);
    auto *d = SceneTest::add<DimensionLinearObject>(doc);
    sheet->objects().addLink(d);
    d->point2().setValue({1000, 0, 0});
    d->linePoint().setValue({0, 100, 0});
    d->buildChildren(&doc);
    const glm::dvec3 at = d->labelObject()->location().value();
    QVERIFY(std::abs(at.y - (100 - 3.5277777777777777 * 12 * 0.7)) < 1e-9);
}

void tst_Dimensions::duplicateRepointsParts()
{
    Document doc;
    auto *d = dimension<DimensionLinearObject>(doc, {0, 0}, {1000, 0}, {0, 500});
    doc.openTransaction(QStringLiteral("Duplicate"));
    auto *copy = qobject_cast<DimensionLinearObject *>(d->duplicate(&doc));
    doc.commitTransaction();
    QVERIFY(copy && copy != d);
    const std::vector<DocumentObject *> &members = copy->children().targets();
    QCOMPARE(members.size(), size_t(6));
    const QList<const AttributeLink *> links{&copy->extLine1(), &copy->extLine2(),
                                             &copy->dimLine(),  &copy->arrow1(),
                                             &copy->arrow2(),   &copy->labelLink()};
    for (int i = 0; i < links.size(); ++i) {
        QCOMPARE(links[i]->target(), members[size_t(i)]);
        QVERIFY(!d->children().containsId(members[size_t(i)]->id()));
    }
    // Editing the copy leaves the original's parts alone.
    copy->point2().setValue({3000, 0, 0});
    QCOMPARE(d->labelObject()->richText().value(), QStringLiteral("<p>100.0</p>"));
    QCOMPARE(copy->labelObject()->richText().value(), QStringLiteral("<p>300.0</p>"));
}

void tst_Dimensions::editorRows()
{
    DimensionRadiusObject d;
    const QList<EditableAttribute> rows = d.editableAttributes();
    QCOMPARE(rows.size(), 18);
    const QStringList labels{"Text Override", "Font",      "Size",          "Bold",
                             "Italic",        "Underline", "Strikethrough", "Colour",
                             "Alignment",     "Arrow Size", "Line Colour",  "Units",
                             "Precision",     "Measure Scale", "Rounding",  "Prefix",
                             "Suffix",        "Trim Zeros"};
    const QList<int> kinds{0, 6, 0, 10, 10, 10, 10, 1, 7, 4, 1, 13, 0, 0, 4, 0, 0, 0};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].label, labels[i]);
        QCOMPARE(rows[i].kind, kinds[i]);
        QVERIFY(rows[i].attribute);
        QVERIFY(!rows[i].readOnly);
    }
    QCOMPARE(rows[11].attribute, &d.unit());
    QCOMPARE(d.textPrefix().value(), QStringLiteral("R"));
}

QTEST_GUILESS_MAIN(tst_Dimensions)
#include "tst_Dimensions.moc"
