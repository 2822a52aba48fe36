#include "storage/LoadTimeModel.h"

#include <QSettings>

#include <algorithm>

namespace Tavrin {

namespace {

constexpr double kLearningRate = 0.35;

QString groupName()
{
    return QStringLiteral("LoadTimeModel");
}

QString weightKey(int phase, int column)
{
    return QStringLiteral("w%1_%2").arg(phase).arg(column);
}

QString scalarKey(const QString &name)
{
    return QStringLiteral("scalar_") + name;
}

std::array<double, LoadTimeModel::ColumnCount> featureRow(const LoadFeatures &f)
{
    return {1.0, f.payloadMB, f.objectsK, f.textObjectsK, f.objects3DK};
}

} // namespace

LoadTimeModel &LoadTimeModel::instance()
{
    static LoadTimeModel model = [] {
        LoadTimeModel m;
        m.load();
        return m;
    }();
    return model;
}

bool LoadTimeModel::disabled()
{
    static const bool off = qEnvironmentVariableIntValue("TAVRIN_NO_LEARNED_PROGRESS") != 0;
    return off;
}

LoadTimeModel::Weights LoadTimeModel::defaultWeights()
{
    return {{
        {4.0, 8.0, 0.3, 0.0, 0.0},
        {2.0, 22.0, 0.8, 0.0, 0.0},
        {2.0, 5.0, 3.5, 1.0, 1.5},
        {1.0, 0.0, 1.2, 0.0, 0.0},
        {4.0, 4.0, 0.8, 0.0, 3.0},
        {4.0, 0.0, 4.5, 8.0, 3.0},
        {8.0, 0.0, 1.5, 2.5, 1.5},
    }};
}

void LoadTimeModel::load()
{
    const Weights defaults = defaultWeights();
    QSettings settings;
    settings.beginGroup(groupName());
    for (int p = 0; p < PhaseCount; ++p) {
        for (int c = 0; c < ColumnCount; ++c) {
            m_weights[p][c] = settings.value(weightKey(p, c), defaults[p][c]).toDouble();
        }
    }
}

void LoadTimeModel::save() const
{
    QSettings settings;
    settings.beginGroup(groupName());
    for (int p = 0; p < PhaseCount; ++p) {
        for (int c = 0; c < ColumnCount; ++c) {
            settings.setValue(weightKey(p, c), m_weights[p][c]);
        }
    }
}

double LoadTimeModel::predict(int phase, const LoadFeatures &features) const
{
    const auto x = featureRow(features);
    double sum = 0.0;
    for (int c = 0; c < ColumnCount; ++c) {
        sum += m_weights[phase][c] * x[c];
    }
    return sum;
}

LoadTimeModel::Timeline LoadTimeModel::timeline(const LoadFeatures &features) const
{
    if (disabled()) {
        // Fixed shares that add up to 100, so progress still moves sensibly.
        return {9, 20, 17, 7, 7, 28, 12};
    }
    Timeline result{};
    for (int p = 0; p < PhaseCount; ++p) {
        result[p] = std::max(0.0, predict(p, features));
    }
    return result;
}

void LoadTimeModel::record(const LoadFeatures &features, const Timeline &measuredMs)
{
    if (disabled()) {
        return;
    }
    // Normalised least-mean-squares: the step shrinks with the size of the features, so one
    // huge document cannot throw the weights far off.
    const auto x = featureRow(features);
    double norm = 0.0;
    for (double v : x) {
        norm += v * v;
    }
    for (int p = 0; p < PhaseCount; ++p) {
        const double measured = measuredMs[p];
        if (!(measured > 0.0)) {
            continue;
        }
        const double step = (measured - predict(p, features)) * kLearningRate / norm;
        for (int c = 0; c < ColumnCount; ++c) {
            m_weights[p][c] = std::max(0.0, m_weights[p][c] + step * x[c]);
        }
    }
    save();
}

double LoadTimeModel::scalarMs(const QString &name, double fallbackMs) const
{
    if (disabled()) {
        return fallbackMs;
    }
    QSettings settings;
    settings.beginGroup(groupName());
    const QVariant stored = settings.value(scalarKey(name));
    return stored.isValid() ? stored.toDouble() : fallbackMs;
}

void LoadTimeModel::recordScalar(const QString &name, double measuredMs)
{
    if (!(measuredMs > 0.0) || disabled()) {
        return;
    }
    QSettings settings;
    settings.beginGroup(groupName());
    const QVariant stored = settings.value(scalarKey(name));
    const double old = stored.isValid() ? stored.toDouble() : measuredMs;
    settings.setValue(scalarKey(name), old + (measuredMs - old) * kLearningRate);
}

} // namespace Tavrin
