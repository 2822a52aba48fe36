// Protects the stroke and fill bundle: its fifteen attributes in order with their defaults,
// and the rules that decide whether an object's own fill shows at all.

#include "scene/data/Appearance2D.h"

#include "core/DocumentObject.h"
#include "scene/data/ObjectType.h"

#include <QTest>

#include <limits>

using namespace Tavrin;

namespace {

class Shape : public DocumentObject
{
public:
    QString typeName() const override { return QStringLiteral("Shape"); }
    Appearance2D appearance{*this};
};

} // namespace

class TestAppearance2D : public QObject
{
    Q_OBJECT

private slots:
    void attributesInOrderWithDefaults();
    void ownFillVisible_data();
    void ownFillVisible();
};

void TestAppearance2D::attributesInOrderWithDefaults()
{
    Shape shape;
    QStringList names;
    for (const Attribute *attribute : shape.attributes()) {
        names << attribute->name();
    }
    QCOMPARE(names.mid(3),
             (QStringList{"StrokeColor", "StrokeWidth", "StrokeStyle", "StrokeInherited",
                          "UseClassStrokeColor", "FillColor", "FillOpacity", "UseClassFillColor",
                          "FillType", "FillTextureId", "FillTextureFit", "FillGradient",
                          "FillFilter", "FillClip", "IsClosed"}));
    const Appearance2D &a = shape.appearance;
    QCOMPARE(quint32(a.strokeColor().value()), 0xFF000000u);
    QCOMPARE(a.strokeWidth().value(), 1.0);
    QCOMPARE(quint32(a.fillColor().value()), 0xFFFFFFFFu);
    QCOMPARE(a.fillOpacity().value(), 1.0);
    QCOMPARE(a.fillType().value(), 0);
    QVERIFY(!a.isClosed().value());
    for (const Attribute *attribute : shape.attributes()) {
        QCOMPARE(attribute->modifiedTime(), quint32(0));
        QVERIFY(!attribute->isStructural());
    }
    QVERIFY(appearanceOwnFillVisible(a, nullptr));
}

void TestAppearance2D::ownFillVisible_data()
{
    QTest::addColumn<double>("opacity");
    QTest::addColumn<int>("fillType");
    QTest::addColumn<quint32>("fillColor");
    QTest::addColumn<bool>("useType");
    QTest::addColumn<bool>("hasType");
    QTest::addColumn<quint32>("typeColor");
    QTest::addColumn<QString>("texture");
    QTest::addColumn<QString>("gradient");
    QTest::addColumn<bool>("visible");

    const quint32 opaque = 0xFFFFFFFFu;
    const quint32 clear = 0x00FFFFFFu;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString oneStop = QStringLiteral(R"({"type":"linear","stops":[[0,"#ff0000"]]})");
    const QString bareStops = QStringLiteral(R"({"stops":[[0],[1]]})");

    QTest::newRow("default") << 1.0 << 0 << opaque << false << false << 0u << ""
                             << "" << true;
    QTest::newRow("zero opacity, solid") << 0.0 << 0 << opaque << false << false << 0u << ""
                                         << "" << false;
    QTest::newRow("zero opacity, texture") << 0.0 << 1 << opaque << false << false << 0u << "tex"
                                           << "" << false;
    QTest::newRow("negative opacity") << -1.0 << 0 << opaque << false << false << 0u << ""
                                      << "" << false;
    QTest::newRow("NaN opacity does not hide") << nan << 0 << opaque << false << false << 0u << ""
                                               << "" << true;
    QTest::newRow("type fill transparent wins") << 1.0 << 0 << opaque << true << true << clear << ""
                                                << "" << false;
    QTest::newRow("type fill opaque wins") << 1.0 << 0 << clear << true << true << opaque << ""
                                           << "" << true;
    QTest::newRow("type fill asked, no type") << 1.0 << 0 << opaque << true << false << clear << ""
                                              << "" << true;
    QTest::newRow("type present but not asked")
        << 1.0 << 0 << clear << false << true << opaque << ""
        << "" << false;
    QTest::newRow("texture without id, opaque") << 1.0 << 1 << opaque << false << false << 0u << ""
                                                << "" << true;
    QTest::newRow("texture without id, transparent")
        << 1.0 << 1 << clear << false << false << 0u << ""
        << "" << false;
    QTest::newRow("texture with id") << 1.0 << 1 << clear << false << false << 0u << "tex"
                                     << "" << true;
    QTest::newRow("gradient with a stop") << 1.0 << 2 << clear << false << false << 0u << ""
                                          << "  " + oneStop + "\n"
                                          << true;
    QTest::newRow("gradient, single-element stops")
        << 1.0 << 2 << clear << false << false << 0u << "" << bareStops << false;
    QTest::newRow("gradient, empty stops") << 1.0 << 2 << clear << false << false << 0u << ""
                                           << R"({"stops":[]})" << false;
    QTest::newRow("gradient, no stops member") << 1.0 << 2 << opaque << false << false << 0u << ""
                                               << R"({"type":"radial"})" << true;
    QTest::newRow("gradient, not JSON") << 1.0 << 2 << clear << false << false << 0u << ""
                                        << "stops" << false;
    QTest::newRow("gradient, stops not an array") << 1.0 << 2 << clear << false << false << 0u << ""
                                                  << R"({"stops":{"a":[0,1]}})" << false;
    QTest::newRow("unknown fill type, opaque")
        << 1.0 << 7 << opaque << true << true << clear << "tex" << oneStop << true;
    QTest::newRow("unknown fill type, transparent")
        << 1.0 << 7 << clear << true << true << opaque << "tex" << oneStop << false;
}

void TestAppearance2D::ownFillVisible()
{
    QFETCH(double, opacity);
    QFETCH(int, fillType);
    QFETCH(quint32, fillColor);
    QFETCH(bool, useType);
    QFETCH(bool, hasType);
    QFETCH(quint32, typeColor);
    QFETCH(QString, texture);
    QFETCH(QString, gradient);
    QFETCH(bool, visible);

    Shape shape;
    Appearance2D &a = shape.appearance;
    a.fillOpacity().setValue(opacity);
    a.fillType().setValue(fillType);
    a.fillColor().setValue(qint32(fillColor));
    a.useClassFillColor().setValue(useType);
    a.fillTextureId().setValue(texture);
    a.fillGradient().setValue(gradient);
    ObjectType type;
    type.fillColour().setValue(qint32(typeColor));
    QCOMPARE(appearanceOwnFillVisible(a, hasType ? &type : nullptr), visible);
}

QTEST_GUILESS_MAIN(TestAppearance2D)
#include "tst_Appearance2D.moc"
