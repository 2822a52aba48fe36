#include "core/VariantCompare.h"

#include <benchmark/benchmark.h>

static void BM_VariantsEqualNumbers(benchmark::State &state)
{
    const QVariant a(1.5);
    const QVariant b(1.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tavrin::variantsEqual(a, b));
    }
}
BENCHMARK(BM_VariantsEqualNumbers);

BENCHMARK_MAIN();
