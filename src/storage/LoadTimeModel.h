#pragma once

#include "storage/LoadFeatures.h"

#include <QString>

#include <array>

namespace Tavrin {

// Predicts how long each phase of opening a document takes, so progress bars move in
// proportion to the work, and learns from every measured load. What it learns lives in the
// default settings store, never in documents. GUI thread only.
class LoadTimeModel
{
public:
    enum Phase {
        ReadRows,
        Parse,
        BuildObjects,
        Link,
        RestOfLoad,
        BuildViews,
        FirstPaint,
        PhaseCount
    };
    static constexpr int ColumnCount = 5; // intercept, then one weight per feature

    using Timeline = std::array<double, PhaseCount>;
    using Weights = std::array<std::array<double, ColumnCount>, PhaseCount>;

    static LoadTimeModel &instance();
    // Set by a non-zero TAVRIN_NO_LEARNED_PROGRESS; read once per process.
    static bool disabled();
    static Weights defaultWeights();

    LoadTimeModel() = default; // all weights 0 until load()

    void load();
    void save() const;

    Timeline timeline(const LoadFeatures &features) const;
    void record(const LoadFeatures &features, const Timeline &measuredMs);

    double scalarMs(const QString &name, double fallbackMs) const;
    void recordScalar(const QString &name, double measuredMs);

    const Weights &weights() const { return m_weights; }

private:
    double predict(int phase, const LoadFeatures &features) const;

    Weights m_weights{};
};

} // namespace Tavrin
