// A viewport's scope snapshot is written silently (no undo step, no change signal, no modified
// mark), keeps only records with an object and no repeated footprint points or projected
// footprints, answers scopeContains only after a snapshot of this run and until invalidated,
// and saves a cleaned persistent form.
#include "SceneTestSupport.h"
#include "scene/objects/2d/Viewport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Tavrin;
using SceneTest::add;

namespace {

Viewport::ScopeRecord record(const UniqueId &id, const QList<QPointF> &footprint = {},
                             const QString &metadata = QString())
{
    Viewport::ScopeRecord r;
    r.objectId = id;
    r.footprint = footprint;
    r.metadata = metadata;
    return r;
}

QJsonObject json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

const QString kProjected = QStringLiteral(
    R"({"contributors":{"geometry":[{"id":"g1","projectedFootprint":[[1,2]]}],"renderables":["%1"]}})");

} // namespace

class tst_ViewportScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SceneTest::registerAll(); }
    void writtenSilently();
    void recordsAndFootprints();
    void containsOnlyWhileCurrent();
    void candidatesIncludeRenderables();
    void idList_data();
    void idList();
    void persistentFormIsCleaned();
};

void tst_ViewportScope::writtenSilently()
{
    Document doc;
    auto *v = add<Viewport>(doc);
    doc.setModified(false);
    QSignalSpy changed(v, &DocumentObject::objectChanged);
    QSignalSpy indexChanged(v, &Viewport::visibleObjectIndexChanged);
    doc.openTransaction(QStringLiteral("Render"));
    Viewport::ScopeSnapshot snapshot;
    snapshot.cameraRevision = 4;
    snapshot.records = {record(UniqueId())};
    v->setScopeSnapshot(snapshot);
    doc.commitTransaction();
    QVERIFY(doc.undoStackNames().isEmpty());
    QVERIFY(!doc.isModified());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(indexChanged.count(), 1);
    const QJsonObject root = json(v->completedScopeSnapshot().value());
    QCOMPARE(root.value("sourceKind").toString(), QStringLiteral("2d"));
    QCOMPARE(root.value("projection").toString(), QStringLiteral("orthographic"));
    QCOMPARE(root.value("cameraRevision").toInteger(), 4);
    QCOMPARE(v->scopeSnapshot().cameraRevision, 4);
}

void tst_ViewportScope::recordsAndFootprints()
{
    Viewport v;
    const UniqueId a;
    const UniqueId b;
    Viewport::ScopeSnapshot snapshot;
    snapshot.records = {record(a, {{0, 0}, {10, 0}, {10, 0}, {-0.0, 0}}), record(UniqueId::null()),
                        record(b, {}, kProjected.arg(a.toString())), record(a, {{5, 5}})};
    v.setScopeSnapshot(snapshot);

    const QJsonArray records = json(v.completedScopeSnapshot().value()).value("records").toArray();
    QCOMPARE(records.size(), 3);
    QCOMPARE(QJsonDocument(records.at(0).toObject().value("footprint").toArray())
                 .toJson(QJsonDocument::Compact),
             QByteArray("[[0,0],[10,0]]"));
    QCOMPARE(records.at(0).toObject().value("ownerId").toString(),
             QStringLiteral("00000000-0000-0000-0000-000000000000"));
    const QString metadata = records.at(1).toObject().value("metadata").toString();
    QVERIFY(!metadata.contains(QStringLiteral("projectedFootprint")));
    QVERIFY(metadata.contains(QStringLiteral("\"g1\"")));

    // The same object twice: the id list names it twice, the index points at the first.
    QCOMPARE(v.visibleObjectIdList(), (QList<UniqueId>{a, b, a}));
    QCOMPARE(v.scopeRecord(a)->footprint.size(), 2);
    QCOMPARE(v.scopeRecord(UniqueId::null()), nullptr);
    QCOMPARE(v.scopeRecord(UniqueId()), nullptr);

    // Metadata without the word is kept as it was, JSON or not.
    Viewport::ScopeSnapshot plain;
    plain.records = {record(a, {}, QStringLiteral("not json"))};
    v.setScopeSnapshot(plain);
    QCOMPARE(v.scopeSnapshot().records.at(0).metadata, QStringLiteral("not json"));
}

void tst_ViewportScope::containsOnlyWhileCurrent()
{
    const UniqueId shown;
    Viewport loaded;
    // A snapshot brought by the file is readable at once, but not yet current.
    loaded.completedScopeSnapshot().setValue(
        QStringLiteral(R"({"version":1,"records":[{"objectId":"%1","footprint":[[1,2]]}]})")
            .arg(shown.toString()));
    QVERIFY(!loaded.scopeContains(shown));
    QVERIFY(loaded.scopeRecord(shown));
    QCOMPARE(loaded.scopeSnapshot().records.size(), 1);

    Viewport::ScopeSnapshot snapshot = loaded.scopeSnapshot();
    loaded.setScopeSnapshot(snapshot);
    QVERIFY(loaded.scopeContains(shown));
    QVERIFY(!loaded.scopeContains(UniqueId::null()));

    QSignalSpy invalidated(&loaded, &Viewport::visibleObjectIndexInvalidated);
    loaded.invalidateVisibleObjectIndex();
    loaded.invalidateVisibleObjectIndex();
    QCOMPARE(invalidated.count(), 1);
    QVERIFY(!loaded.scopeContains(shown));
    QVERIFY(loaded.scopeRecord(shown));
}

void tst_ViewportScope::candidatesIncludeRenderables()
{
    Viewport v;
    const UniqueId object;
    const UniqueId contributor;
    Viewport::ScopeSnapshot snapshot;
    snapshot.records = {record(object, {}, kProjected.arg(contributor.toString()))};
    v.setScopeSnapshot(snapshot);
    QCOMPARE(v.scopeCandidateIds(), (QSet<UniqueId>{object, contributor}));
}

void tst_ViewportScope::idList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("not JSON") << "nonsense" << 0;
    QTest::newRow("an object") << "{\"a\":1}" << 0;
    QTest::newRow("bad entries skipped") << "[\"00000000-0000-0000-0000-000000000000\",\"x\",5,"
                                            "\"1b4e28ba-2fa1-11d2-883f-0016d3cca427\"]"
                                         << 1;
}

void tst_ViewportScope::idList()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    Viewport v;
    v.visibleObjectIds().setValue(text);
    QCOMPARE(v.visibleObjectIdList().size(), count);
}

void tst_ViewportScope::persistentFormIsCleaned()
{
    Viewport v;
    const QString id = UniqueId().toString();
    const QString stored =
        QStringLiteral(
            R"({"records":[{"objectId":"%1","metadata":%2,"footprint":[[0,0],[3,4],[3,4],"x",[-0.0,0]]}],"version":1})")
            .arg(id,
                 QString::fromUtf8(
                     QJsonDocument(QJsonArray{kProjected.arg(id)}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    v.completedScopeSnapshot().setValue(stored);
    const QString saved = v.attributesToPersistentMap().value("CompletedScopeSnapshot").toString();
    const QJsonObject recordObject = json(saved).value("records").toArray().at(0).toObject();
    QCOMPARE(
        QJsonDocument(recordObject.value("footprint").toArray()).toJson(QJsonDocument::Compact),
        QByteArray("[[0,0],[3,4],\"x\"]"));
    QVERIFY(!recordObject.value("metadata").toString().contains("projectedFootprint"));
    // The stored text itself is untouched; a clean text is saved as it is.
    QCOMPARE(v.completedScopeSnapshot().value(), stored);
    const QString clean = QStringLiteral(R"({"records":[],"version":1})");
    v.completedScopeSnapshot().setValue(clean);
    QCOMPARE(v.attributesToPersistentMap().value("CompletedScopeSnapshot").toString(), clean);
}

QTEST_GUILESS_MAIN(tst_ViewportScope)
#include "tst_ViewportScope.moc"
