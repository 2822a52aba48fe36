// Document operations at scale: a world translation of 10,000 objects, and of 500 fixtures
// hung on a rig (each re-planned on the rig) inside one chord batch, each timed beside a plain
// baseline in the same process: the same Location writes without the operation, and the same
// 500 hang plans without a chord batch. Prints times, ratios and how often member chords were
// read and chord grids built. Prints figures, asserts nothing.
#include "core/AttributeDefinition.h"
#include "core/Document.h"
#include "core/PerfStages.h"
#include "scene/data/SceneDataTypes.h"
#include "scene/objects/2d/LineObject.h"
#include "scene/objects/2d/PrimitiveTypes.h"
#include "scene/objects/SceneObjectTypes.h"
#include "scene/objects/other/EquipmentObject.h"
#include "scene/objects/other/LightingDevice.h"
#include "scene/objects/other/RigMemberObject.h"
#include "tools/ops/ChordSnap.h"
#include "tools/ops/HungTurn.h"
#include "tools/ops/RigChordBatch.h"
#include "tools/ops/RigMemberCache.h"
#include "tools/ops/TransformOps.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Tavrin;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void leaf(DocumentObject *object, const QString &key, const QVariant &value)
{
    AttributeDefinition definition;
    definition.key = key;
    definition.type =
        value.typeId() == QMetaType::QString ? AttributeType::Text : AttributeType::Float;
    object->addDynamicAttribute(definition)->fromVariant(value);
}

struct Rig
{
    std::unique_ptr<Document> doc = std::make_unique<Document>();
    QList<DocumentObject *> fixtures;
};

// 50 trusses of 20 m in five rows, ten fixtures hung on each.
Rig buildRig()
{
    Rig rig;
    Document &doc = *rig.doc;
    for (int i = 0; i < 50; ++i) {
        auto *plan = doc.addObject<EquipmentObject>();
        leaf(plan, QStringLiteral("length"), 200000.0);
        leaf(plan, QStringLiteral("width"), 3000.0);
        leaf(plan, QStringLiteral("crossSectionShape"), QStringLiteral("Square"));
        const glm::dvec3 centre((i % 10) * 220000.0, (i / 10) * 60000.0, 60000.0);
        RigMemberObject *truss = RigMemberObject::wrapGeneric(&doc, plan, centre, 0.0);
        for (int k = 0; k < 10; ++k) {
            auto *device = doc.addObject<LightingDevice>();
            const ChordSnap snap = *chordSnapAt(truss, 0.05 + 0.1 * k, 0, 0);
            device->location().setValue({snap.point.x(), snap.point.y(), snap.height});
            attachToChord(device, snap, &doc, false, glm::dvec3(0.0));
            rig.fixtures.append(device);
        }
    }
    return rig;
}

void translateObjects()
{
    Document doc;
    QList<DocumentObject *> objects;
    for (int i = 0; i < 10000; ++i) {
        auto *line = doc.addObject<LineObject>();
        line->location().setValue({double(i), 0.0, 0.0});
        objects.append(line);
    }
    doc.clearUndos();
    auto start = Clock::now();
    Ops::translate(&doc, objects, {10.0, 5.0, 0.0}, Ops::TransformSpace::World);
    const double ops = msSince(start);

    start = Clock::now();
    doc.openTransaction(QStringLiteral("Plain"));
    for (DocumentObject *object : objects) {
        auto *line = static_cast<LineObject *>(object);
        line->location().setValue(line->location().value() + glm::dvec3(10.0, 5.0, 0.0));
    }
    doc.commitTransaction();
    const double plain = msSince(start);
    std::printf("translate 10000 objects: %.2f ms; plain Location writes %.2f ms; ratio %.2f\n",
                ops, plain, ops / plain);
}

void translateHungFixtures()
{
    Rig rig = buildRig();
    Document &doc = *rig.doc;
    doc.clearUndos();

    // Plain baseline: the same 500 hang plans, no chord batch.
    std::vector<Ops::HungTurnBaseline> baselines;
    for (DocumentObject *fixture : std::as_const(rig.fixtures)) {
        baselines.push_back(*Ops::captureHungTurn(static_cast<SceneObject *>(fixture)));
    }
    RigMemberCache *cache = RigMemberCache::documentCache(&doc);
    PerfStages::reset();
    auto start = Clock::now();
    for (const Ops::HungTurnBaseline &baseline : baselines) {
        Ops::planHungDrag(baseline, {1000.0, 0.0, 0.0}, cache);
    }
    const double unbatched = msSince(start);
    const quint64 unbatchedReads = PerfStages::calls(PerfStages::MemberShape);
    const quint64 unbatchedBuilds = PerfStages::calls(PerfStages::ChordBatch);

    PerfStages::reset();
    start = Clock::now();
    Ops::translate(&doc, rig.fixtures, {1000.0, 0.0, 0.0}, Ops::TransformSpace::World);
    const double ops = msSince(start);
    const quint64 reads = PerfStages::calls(PerfStages::MemberShape);
    const quint64 builds = PerfStages::calls(PerfStages::ChordBatch);
    std::printf("translate 500 hung fixtures on 50 trusses: %.2f ms; member chord reads %llu, "
                "chord grid builds %llu\n",
                ops, static_cast<unsigned long long>(reads),
                static_cast<unsigned long long>(builds));
    std::printf("  plain baseline, 500 hang plans without a batch: %.2f ms; member chord reads "
                "%llu, chord grid builds %llu; ratio %.2f\n",
                unbatched, static_cast<unsigned long long>(unbatchedReads),
                static_cast<unsigned long long>(unbatchedBuilds), ops / unbatched);
    std::printf("  stages:%s\n", qPrintable(PerfStages::report()));
}

} // namespace

int main(int argc, char **argv)
{
    // The chord counts come from the stage counters, read once per process.
    setenv("TAVRIN_PERF_STAGES", "1", 1);
    QCoreApplication app(argc, argv);
    registerSceneDataTypes();
    registerSceneObjectTypes();
    registerSceneObjectSystems();
    registerPrimitiveTypes();
    translateObjects();
    translateHungFixtures();
    return 0;
}
