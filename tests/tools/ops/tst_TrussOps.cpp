// Truss pieces join by the joining rule in its order of preference (direct before coupler,
// preferred face first); the snap face is the nearest free face of the nearest truss's span
// in reach; placements butt onto faces, stand upright and span two points at the documented
// poses as one named step, refusing before any change; overlapping truss gets one clamp
// connection per pair within the stated distances.

#include "OpsTestSupport.h"
#include "RigTestSupport.h"
#include "core/Document.h"
#include "scene/data/SchemaPreset.h"
#include "tools/ops/RigMemberCache.h"
#include "tools/ops/TrussFaceOps.h"
#include "tools/ops/TrussOverlapConnections.h"
#include "tools/ops/TrussPlacementOps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Tavrin;

namespace {

constexpr double kPi = 3.141592653589793;

TrussConnectionPoint point(TrussEndType type, const QString &couplerName = {},
                           TrussEndType couplerEnd = TrussEndType::Unspecified)
{
    TrussConnectionPoint p;
    p.endType = type;
    p.coupler.name = couplerName;
    p.coupler.endType = couplerEnd;
    return p;
}

ConnectionFace faceAt(const glm::dvec3 &position, const glm::dvec3 &normal)
{
    ConnectionFace face;
    face.position = position;
    face.normal = normal;
    face.faceIndex = 0;
    return face;
}

SchemaPreset truss(double length = -1)
{
    SchemaPreset preset;
    preset.type = QStringLiteral("Straight Truss");
    preset.name = QStringLiteral("Box 30");
    if (length > 0) {
        preset.values.insert(QStringLiteral("length"), length);
    }
    return preset;
}

} // namespace

class tst_TrussOps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OpsTest::registerAll(); }
    void pieceJoinFace_data();
    void pieceJoinFace();
    void snapFaces();
    void memberEnd();
    void placeFreeAndOnFaces();
    void placeVertical();
    void placeBetween();
    void arcEndConnections();
    void overlapConnections_data();
    void overlapConnections();
};

void tst_TrussOps::pieceJoinFace_data()
{
    using E = TrussEndType;
    QTest::addColumn<QList<TrussConnectionPoint>>("piece");
    QTest::addColumn<TrussConnectionPoint>("target");
    QTest::addColumn<int>("preferred");
    QTest::addColumn<int>("face");
    QTest::addColumn<bool>("refusal");
    QTest::newRow("both male against male")
        << QList<TrussConnectionPoint>{point(E::Male), point(E::Male)} << point(E::Male) << 0 << -1
        << true;
    QTest::newRow("coupler on the target")
        << QList<TrussConnectionPoint>{point(E::Male), point(E::Male)}
        << point(E::Male, QStringLiteral("Spigot"), E::Female) << 0 << 0 << false;
    QTest::newRow("direct fit beats the preferred coupler")
        << QList<TrussConnectionPoint>{point(E::Female),
                                       point(E::Male, QStringLiteral("S"), E::Female)}
        << point(E::Male) << 1 << 0 << false;
    QTest::newRow("preferred clamped to the last face")
        << QList<TrussConnectionPoint>{point(E::Female), point(E::Female)} << point(E::Male) << 5
        << 1 << false;
}

void tst_TrussOps::pieceJoinFace()
{
    QFETCH(QList<TrussConnectionPoint>, piece);
    QFETCH(TrussConnectionPoint, target);
    QFETCH(int, preferred);
    QFETCH(int, face);
    QFETCH(bool, refusal);
    QString error;
    QCOMPARE(Ops::pieceJoinFace(piece, target, preferred, &error), face);
    QCOMPARE(!error.isEmpty(), refusal);
}

void tst_TrussOps::snapFaces()
{
    Document doc;
    RigMemberObject *a = OpsTest::addTruss(doc, {0, 0, 50000});
    RigMemberObject *b = OpsTest::addTruss(doc, {20000, 0, 50000});
    a->faceConnection(1)->setLink(b);
    b->faceConnection(0)->setLink(a);
    RigMemberCache cache;
    // Near the first piece's middle, the nearest free face of the span is its start.
    const auto face = Ops::findTrussSnapFace(&doc, QPointF(-2000, 6000), cache);
    QVERIFY(face);
    QCOMPARE(face->memberId, a->id());
    QCOMPARE(face->faceIndex, 0);
    QVERIFY(OpsTest::near(face->normal, {-1, 0, 0}));
    // Out of reach (5000 + half the width).
    QVERIFY(!Ops::findTrussSnapFace(&doc, QPointF(0, 6501), cache));
    // A ray down onto the second piece's far end.
    const auto hit =
        Ops::findTrussSnapFaceAlongRay(&doc, {30000, 0, 90000}, {0, 0, -1}, 1.0, cache);
    QVERIFY(hit);
    QCOMPARE(hit->memberId, b->id());
    QCOMPARE(hit->faceIndex, 1);
    // The member being moved is never hit; nothing else is in reach of that ray.
    QVERIFY(!Ops::findTrussSnapFaceAlongRay(&doc, {30000, 0, 90000}, {0, 0, -1}, 1.0, cache,
                                            nullptr, nullptr, b->id()));
    QCOMPARE(Ops::shownRefusal(QString()), QString());
    QCOMPARE(Ops::shownRefusal(QStringLiteral("No.")), QStringLiteral("No."));
}

void tst_TrussOps::memberEnd()
{
    Document doc;
    OpsTest::addTruss(doc, {0, 0, 50000});
    RigMemberCache cache;
    // A chord 300 away beats the start face 800 away, and the end is pushed to its outside.
    const Ops::MemberEndSnap chord = Ops::resolveMemberEnd(&doc, QPointF(-9200, -1800), cache);
    QVERIFY(chord.onChord);
    QVERIFY(!chord.face);
    QCOMPARE(chord.chordZ, 48500.0);
    QVERIFY(std::abs(chord.point.y() - (-1740)) < 1e-6);
    const Ops::MemberEndSnap face = Ops::resolveMemberEnd(&doc, QPointF(-10300, 0), cache);
    QVERIFY(face.face);
    QCOMPARE(face.point, QPointF(-10000, 0));
    const Ops::MemberEndSnap none = Ops::resolveMemberEnd(nullptr, QPointF(1, 2), cache);
    QCOMPARE(none.point, QPointF(1, 2));
}

void tst_TrussOps::placeFreeAndOnFaces()
{
    Document doc;
    RigMemberObject *free =
        Ops::placeTruss(&doc, truss(), 0, std::nullopt, QPointF(100, 200), 3000, false, 0.5);
    QVERIFY(free);
    QCOMPARE(free->memberLength(), 20000.0);
    QCOMPARE(free->location().value(), glm::dvec3(100, 200, 3000));
    QCOMPARE(free->rotation().value(), glm::dvec3(0, 0, 0.5));
    QCOMPARE(doc.undoStackNames(), QStringList{"Insert Truss"});

    RigMemberObject *host = OpsTest::addTruss(doc, {-5000, 0, 6000}, 0.0, 20000);
    const ConnectionFace end = host->connectionFaces().at(1);
    RigMemberObject *butted = Ops::placeTruss(&doc, truss(30000), 0, end, QPointF(), 0, false, 0);
    QVERIFY(butted);
    QVERIFY(OpsTest::near(butted->location().value(), {5000 + 15000, 0, 6000}));
    QCOMPARE(butted->faceConnection(0)->target(), host);
    QCOMPARE(host->faceConnection(1)->target(), butted);

    // A tower's top face: laid upward.
    const ConnectionFace top = faceAt({0, 0, 30000}, {0, 0, 1});
    RigMemberObject *up = Ops::placeTruss(&doc, truss(10000), 0, top, QPointF(), 0, false, 0);
    QVERIFY(OpsTest::near(up->worldTransform().location, {0, 0, 35000}));
    QVERIFY(OpsTest::near(up->connectionFaces().at(1).position, {0, 0, 40000}));

    // Refused by the joining rule before anything changes: male ends onto a male face.
    const QJsonArray males{QJsonObject{{"endType", "Male"}}, QJsonObject{{"endType", "Male"}}};
    RigMemberObject *maleHost = OpsTest::addTruss(doc, {0, 90000, 0});
    OpsTest::addLeaf(maleHost->planEquipment(), QStringLiteral("connectionPoints"),
                     QString::fromUtf8(QJsonDocument(males).toJson()));
    SchemaPreset male = truss();
    male.values.insert(QStringLiteral("connectionPoints"), males);
    doc.commitTransaction();
    const size_t before = doc.objects().size();
    const QStringList steps = doc.undoStackNames();
    QString error;
    QVERIFY(!Ops::placeTruss(&doc, male, 0, maleHost->connectionFaces().at(1), QPointF(), 0, false,
                             0, &error));
    QCOMPARE(error, QStringLiteral("These truss ends don't mate: both are male."));
    QCOMPARE(doc.objects().size(), before);
    QCOMPARE(doc.undoStackNames(), steps);
    QVERIFY(!Ops::placeTruss(nullptr, truss(), 0, std::nullopt, QPointF(), 0, false, 0));
}

void tst_TrussOps::placeVertical()
{
    Document doc;
    RigMemberObject *tower =
        Ops::placeTrussVertical(&doc, truss(), 30000, QPointF(10, 20), 0, 0.25, false);
    QVERIFY(tower);
    QCOMPARE(tower->location().value(), glm::dvec3(10, 20, 15000));
    QCOMPARE(tower->rotation().value(), glm::dvec3(0.25, -kPi / 2, 0));
    QVERIFY(OpsTest::near(tower->connectionFaces().at(0).position, {10, 20, 0}));
}

void tst_TrussOps::placeBetween()
{
    Document doc;
    QVERIFY(!Ops::placeTrussBetween(&doc, nullptr, QPointF(0, 0), QPointF(0, 0.5), 0, std::nullopt,
                                    std::nullopt, false));
    QVERIFY(doc.undoStackNames().isEmpty());
    RigMemberObject *span = Ops::placeTrussBetween(&doc, nullptr, QPointF(0, 0), QPointF(30000, 0),
                                                   4000, std::nullopt, std::nullopt, false);
    QVERIFY(span);
    QCOMPARE(span->memberLength(), 30000.0);
    QCOMPARE(span->location().value(), glm::dvec3(15000, 0, 4000));
    QCOMPARE(doc.undoStackNames(), QStringList{"Place Straight Truss"});

    // On a chord at 60000: the bottom chords (1250 below the centre) sit at that height.
    const SchemaPreset box =
        Ops::TrussProfile{QStringLiteral("Box"), 0, 2500, 2500, 480, 0}.toPreset();
    RigMemberObject *onChord =
        Ops::placeTrussBetween(&doc, &box, QPointF(0, 0), QPointF(0, 30000), 0, std::nullopt,
                               std::nullopt, false, 60000.0);
    QVERIFY(onChord);
    QCOMPARE(onChord->memberHeight(), 2500.0);
    QCOMPARE(onChord->location().value().z, 61250.0);
}

void tst_TrussOps::arcEndConnections()
{
    Document doc;
    RigMemberObject *a = OpsTest::addTruss(doc, {0, 0, 0}, 0.0, 10000);
    // The other piece's start 12 past this one's end, facing it: too far apart.
    RigMemberObject *far = OpsTest::addTruss(doc, {10012, 0, 0}, 0.0, 10000);
    Ops::createArcEndConnections(a, &doc);
    QVERIFY(!a->faceConnection(1)->target());
    // 8 apart: joined.
    far->location().setValue({10008, 0, 0});
    Ops::createArcEndConnections(a, &doc);
    QCOMPARE(a->faceConnection(1)->target(), far);
    QCOMPARE(far->faceConnection(0)->target(), a);
}

void tst_TrussOps::overlapConnections_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("crossing");
    QTest::addColumn<bool>("connected");
    // Pieces 300 wide and high: crossing within 150 + 150 + 2000 in height, parallel within
    // 150 + 150 + 500 in plan.
    QTest::newRow("crossing 2300 apart") << 2300.0 << true << true;
    QTest::newRow("crossing 2301 apart") << 2301.0 << true << false;
    QTest::newRow("parallel 800 apart") << 800.0 << false << true;
    QTest::newRow("parallel 801 apart") << 801.0 << false << false;
}

void tst_TrussOps::overlapConnections()
{
    QFETCH(double, offset);
    QFETCH(bool, crossing);
    QFETCH(bool, connected);
    Document doc;
    auto narrow = [&doc](const glm::dvec3 &centre, double angle) {
        RigMemberObject *member = OpsTest::addTruss(doc, centre, angle, 20000);
        auto *plan = member->planEquipment();
        static_cast<AttributeFloat *>(plan->attributeByName(QStringLiteral("width")))
            ->setValue(300);
        static_cast<AttributeFloat *>(plan->attributeByName(QStringLiteral("height")))
            ->setValue(300);
        return member;
    };
    RigMemberObject *existing = narrow({0, 0, 0}, 0.0);
    RigMemberObject *placed =
        crossing ? narrow({0, 0, offset}, kPi / 2) : narrow({0, offset, 0}, 0.0);
    createTrussOverlapConnections(placed, &doc);
    createTrussOverlapConnections(placed, &doc); // once per pair
    const auto connections = rigConnectionsOf(&doc, existing->id());
    QCOMPARE(connections.size(), size_t(connected ? 1 : 0));
    if (connected) {
        QCOMPARE(connections.front()->connectionType().value(), QStringLiteral("clamp"));
        QCOMPARE(connections.front()->label().value(), QStringLiteral("Truss Connection"));
        QCOMPARE(connections.front()->fromObject().target(), placed);
    }
}

QTEST_GUILESS_MAIN(tst_TrussOps)
#include "tst_TrussOps.moc"
