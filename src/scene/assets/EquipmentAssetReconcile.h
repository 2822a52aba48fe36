#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <array>

namespace Tavrin {

class AssetInstance;
class Document;
class DocumentObject;

namespace EquipmentAsset {

// Running work counters of the calling thread, for load traces.
struct ReconcileWork
{
    quint64 leafNameScans = 0;
    quint64 seedResolves = 0;
};
ReconcileWork &reconcileWork();

// The trace record of one post-load pass, present only while tracing.
struct ReconcileDetail
{
    enum Stage {
        LegacyBag,
        TrussWrap,
        SeedFlags,
        NormalizeDerived,
        CollectHosts,
        Reconcile,
        IndexBuild,
        HostGate,
        Canonical,
        FixtureBind,
        Grouping,
        AssetTarget,
        TargetValues,
        MemberLink,
        MemberMarks,
        DropReleased,
        RemoveUnrefPlacement,
        StageCount
    };
    struct DetailStage
    {
        qint64 ns = 0;
        qint64 intervals = 0;
    };

    QElapsedTimer timer;
    std::array<DetailStage, StageCount> stages{};
    qint64 objects = 0;
    qint64 devicesWithBag = 0;
    qint64 schemaObjects = 0;
    qint64 hosts = 0;
    qint64 eligible = 0;
    qint64 fixtureHosts = 0;
    qint64 fixtureBound = 0;
    qint64 groups = 0;
    qint64 assetsCreated = 0;
    qint64 members = 0;
    qint64 relinked = 0;
    qint64 unbound = 0;
    qint64 indexedAssets = 0;
    ReconcileWork workAtStart;
};

// Binds the given instances to definition assets with equal asset-only values (creating ones
// with deterministic ids where none fits) and brings their override marks up to date. Opens no
// transaction: the writes belong to the caller's. True when anything changed.
bool reconcile(Document *document, const QList<AssetInstance *> &instances);

// Brings a freshly loaded document up to the current equipment model and reconciles placed
// equipment with its definition assets. Returns whether it changed the document; false for a
// null document. The loader calls it once, with the document silent.
bool reconcileAfterLoad(Document *document);

// The trace line of one pass.
QString formatDetail(const ReconcileDetail &detail, qint64 totalNs, bool changed);

} // namespace EquipmentAsset

} // namespace Tavrin
