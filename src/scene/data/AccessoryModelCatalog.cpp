#include "scene/data/AccessoryModelCatalog.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Tavrin {
namespace AccessoryModelCatalog {

const QString hookClampModel = QStringLiteral("Tavrin Hook Clamp");
const QString omegaClampModel = QStringLiteral("Tavrin Omega Clamp");
const QString omegaBracketModel = QStringLiteral("Tavrin Omega Bracket 2x");

namespace {

const QString kClampFamily = QStringLiteral("Clamp");
const QString kBracketFamily = QStringLiteral("Bracket");

AccessoryModel entry(const QString &name, const char *family, double weightKg,
           QList<glm::dvec3> barPoints, qint32 clampCount)
{
    AccessoryModel item;
    item.name = name;
    item.family = QString::fromLatin1(family);
    item.weightKg = weightKg;
    item.modelPath = QStringLiteral(":/models/accessories/") + name + QStringLiteral(".glb");
    item.mountPoints = {glm::dvec3(0.0, 0.0, 0.0)};
    item.barPoints = std::move(barPoints);
    item.clampCount = clampCount;
    return item;
}

bool isMountFamily(const QString &family)
{
    return family == kClampFamily || family == kBracketFamily;
}

// Distance between the two clamps of a bracket: follows the body width when known, else
// grows with the weight; kept within what the bracket plate allows, on 5 mm steps.
double bracketSpacing(const MountInputs &in)
{
    double s = 0.0;
    if (std::isfinite(in.bodyWidthM) && in.bodyWidthM >= 0.02 && in.bodyWidthM <= 5.0) {
        s = 0.6 * in.bodyWidthM;
    } else if (!(std::isfinite(in.weightKg) && in.weightKg > 0.0)) {
        s = 0.225;
    } else if (in.weightKg < 10.0) {
        s = 0.15;
    } else if (in.weightKg < 25.0) {
        s = 0.225;
    } else {
        s = 0.3;
    }
    s = std::clamp(s, 0.105, 0.3);
    return std::round(s * 200.0) / 200.0;
}

MountDefault bracketFor(const MountInputs &in)
{
    return {kBracketFamily, omegaBracketModel, 2, bracketSpacing(in)};
}

bool isLongBody(const MountInputs &in)
{
    const double w = in.bodyWidthM;
    const double d = in.bodyDepthM;
    return std::isfinite(w) && w >= 0.6 && w <= 5.0 && std::isfinite(d) && d >= 0.005
           && d <= 5.0 && w >= 3.5 * d;
}

} // namespace

const QList<AccessoryModel> &models()
{
    static const QList<AccessoryModel> list = {
        entry(hookClampModel, "Clamp", 0.45, {glm::dvec3(0.0, 0.0, 0.057)}, 1),
        entry(omegaClampModel, "Clamp", 0.65, {glm::dvec3(0.0, 0.0, 0.038)}, 1),
        entry(omegaBracketModel, "Bracket", 1.8,
              {glm::dvec3(-0.1125, 0.0, 0.065), glm::dvec3(0.1125, 0.0, 0.065)}, 2),
        entry(QStringLiteral("Tavrin Barndoor"), "Barndoor", 1.0, {}, 0),
    };
    return list;
}

const AccessoryModel *find(const QString &name)
{
    for (const AccessoryModel &item : models()) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

QList<const AccessoryModel *> mountModels()
{
    QList<const AccessoryModel *> out;
    for (const AccessoryModel &item : models()) {
        if (isMountFamily(item.family) && !item.barPoints.isEmpty()) {
            out.append(&item);
        }
    }
    return out;
}

QList<glm::dvec3> barPointsAtSpacing(const AccessoryModel &item, double spacingM)
{
    if (item.barPoints.size() < 2 || !(spacingM > 0.0)) {
        return item.barPoints;
    }
    double lo = item.barPoints.front().x;
    double hi = lo;
    for (const glm::dvec3 &p : item.barPoints) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    const double extent = hi - lo;
    if (!(extent > 0.0)) {
        return item.barPoints;
    }
    QList<glm::dvec3> out = item.barPoints;
    for (glm::dvec3 &p : out) {
        p.x *= spacingM / extent;
    }
    return out;
}

MountDefault defaultMountFor(const MountInputs &inputs)
{
    static const QRegularExpression barPattern(QStringLiteral(
        "(?i:(?:bar|batten|strip|blinder)s?)(?![A-Za-z])"
        "|(?:[Bb]ar|[Bb]atten|[Ss]trip|[Bb]linder)s?(?=[A-Z])"));
    if (!inputs.name.isEmpty() && barPattern.match(inputs.name).hasMatch()) {
        return bracketFor(inputs);
    }
    if (isLongBody(inputs)) {
        return bracketFor(inputs);
    }
    if (!inputs.isMover) {
        return {kClampFamily, hookClampModel, 1, 0.0};
    }
    if (std::isfinite(inputs.weightKg) && inputs.weightKg > 0.0 && inputs.weightKg < 5.0) {
        return {kClampFamily, omegaClampModel, 1, 0.0};
    }
    return bracketFor(inputs);
}

MountDefault withModelOverride(const MountDefault &mount, const MountInputs &inputs,
                               const QString &modelName, double spacingM)
{
    MountDefault result = mount;
    const AccessoryModel *chosen = find(modelName);
    if (chosen && isMountFamily(chosen->family) && !chosen->barPoints.isEmpty()
        && chosen->name != result.model) {
        result.model = chosen->name;
        result.family = chosen->family;
        result.clampCount = std::max(chosen->clampCount, 1);
        result.spacingM = chosen->barPoints.size() >= 2 ? bracketSpacing(inputs) : 0.0;
    }
    const AccessoryModel *current = find(result.model);
    if (current && current->barPoints.size() >= 2 && spacingM > 0.0 && std::isfinite(spacingM)) {
        result.spacingM = spacingM;
    }
    return result;
}

} // namespace AccessoryModelCatalog
} // namespace Tavrin
