// Timings of the document kernel's hot paths. Prints figures; asserts nothing.

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/Document.h"
#include "core/DocumentObject.h"
#include "core/DocumentObjectFactory.h"
#include "core/VariantCompare.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Tavrin;

namespace {

constexpr int kStepObjects = 10000;

class BenchObject : public DocumentObject
{
public:
    BenchObject()
    {
        addAttribute(&width, QStringLiteral("Width"));
        addAttribute(&count, QStringLiteral("Count"));
    }
    QString typeName() const override { return QStringLiteral("BenchObject"); }
    AttributeFloat width;
    AttributeInt count;
};

struct Fixture
{
    explicit Fixture(int objects)
    {
        for (int i = 0; i < objects; ++i) {
            things.push_back(
                static_cast<BenchObject *>(doc.addObject(std::make_unique<BenchObject>())));
            ids.push_back(things.back()->id());
        }
    }
    Document doc;
    std::vector<BenchObject *> things;
    std::vector<UniqueId> ids;
};

void setUp()
{
    static const bool once = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.lifecycle.info=false"));
        DocumentObjectFactory::registerType(QStringLiteral("BenchObject"),
                                            [] { return new BenchObject; });
        return true;
    }();
    (void)once;
}

void BM_SetAttributeInTransaction(benchmark::State &state)
{
    setUp();
    Fixture f(kStepObjects);
    f.doc.openTransaction(QStringLiteral("Edit"));
    size_t i = 0;
    double value = 1.0;
    for (auto _ : state) {
        f.things[i]->width.setValue(value);
        if (++i == f.things.size()) {
            i = 0;
            value += 1.0;
            state.PauseTiming();
            f.doc.commitTransaction();
            f.doc.clearUndos();
            f.doc.openTransaction(QStringLiteral("Edit"));
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetAttributeInTransaction);

void BM_SetUnchangedAttribute(benchmark::State &state)
{
    setUp();
    Fixture f(1);
    f.doc.openTransaction(QStringLiteral("Edit"));
    f.things[0]->width.setValue(2.0);
    for (auto _ : state) {
        f.things[0]->width.setValue(2.0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetUnchangedAttribute);

void BM_Commit10kObjectStep(benchmark::State &state)
{
    setUp();
    Fixture f(kStepObjects);
    double value = 1.0;
    for (auto _ : state) {
        state.PauseTiming();
        f.doc.openTransaction(QStringLiteral("Move"));
        for (BenchObject *t : f.things) {
            t->width.setValue(value);
        }
        value += 1.0;
        state.ResumeTiming();
        f.doc.commitTransaction();
        state.PauseTiming();
        f.doc.clearUndos();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Commit10kObjectStep)->Unit(benchmark::kMicrosecond)->Iterations(30);

// Undo then redo of one step that edited 10,000 objects.
void BM_UndoRedo10kEdits(benchmark::State &state)
{
    setUp();
    Fixture f(kStepObjects);
    f.doc.openTransaction(QStringLiteral("Move"));
    for (BenchObject *t : f.things) {
        t->width.setValue(5.0);
        t->count.setValue(3);
    }
    f.doc.commitTransaction();
    for (auto _ : state) {
        f.doc.undo();
        f.doc.redo();
    }
}
BENCHMARK(BM_UndoRedo10kEdits)->Unit(benchmark::kMillisecond);

// Undo then redo of one step that created 10,000 objects: removal and recreation through
// the factory, with link re-resolution.
void BM_UndoRedo10kCreations(benchmark::State &state)
{
    setUp();
    Document doc;
    doc.openTransaction(QStringLiteral("Import"));
    for (int i = 0; i < kStepObjects; ++i) {
        auto *t = static_cast<BenchObject *>(doc.addObject(std::make_unique<BenchObject>()));
        t->width.fromVariant(double(i));
    }
    doc.commitTransaction();
    for (auto _ : state) {
        doc.undo();
        doc.redo();
    }
}
BENCHMARK(BM_UndoRedo10kCreations)->Unit(benchmark::kMillisecond);

void BM_FindObjectById(benchmark::State &state)
{
    setUp();
    Fixture f(kStepObjects);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.doc.findObject(f.ids[i]));
        i = (i + 7919) % f.ids.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindObjectById);

void BM_VariantsEqualNumbers(benchmark::State &state)
{
    const QVariant a(1.5);
    const QVariant b(1.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(variantsEqual(a, b));
    }
}
BENCHMARK(BM_VariantsEqualNumbers);

} // namespace

BENCHMARK_MAIN();
