#include "scene/objects/other/SpeakerMesh.h"

#include "core/AttributeFloat.h"
#include "core/AttributeInt.h"
#include "core/AttributeString.h"
#include "scene/objects/other/EquipmentObject.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Tavrin {
namespace SpeakerMesh {

namespace {

std::array<glm::dvec3, 8> boxCorners(const SpeakerCabinet &cabinet)
{
    const double w = cabinet.width;
    const double d = cabinet.depth;
    const double h = cabinet.height;
    const double rear = std::clamp(cabinet.rearHeight, 0.0, std::max(h, 0.0));
    const double z0 = (h - rear) / 2.0;
    const double z1 = z0 + rear;
    return {{{-d / 2, -w / 2, z0},
             {d / 2, -w / 2, 0.0},
             {d / 2, w / 2, 0.0},
             {-d / 2, w / 2, z0},
             {-d / 2, -w / 2, z1},
             {d / 2, -w / 2, h},
             {d / 2, w / 2, h},
             {-d / 2, w / 2, z1}}};
}

const AttributeFloat *floatAttribute(const EquipmentObject *plan, const char *key)
{
    return dynamic_cast<const AttributeFloat *>(plan->attributeByName(QLatin1String(key)));
}

const AttributeString *textAttribute(const EquipmentObject *plan, const char *key)
{
    return dynamic_cast<const AttributeString *>(plan->attributeByName(QLatin1String(key)));
}

// Taken when finite and above 1e-9; an infinite size is as unusable as a missing one.
double sizeOr(const EquipmentObject *plan, const char *key, double fallback)
{
    const AttributeFloat *value = floatAttribute(plan, key);
    return value && std::isfinite(value->value()) && value->value() > 1e-9 ? value->value()
                                                                           : fallback;
}

} // namespace

glm::dvec3 mapThroughPose(const Pose &pose, const glm::dvec3 &point)
{
    const glm::dvec3 p = point - pose.pivot;
    const double c = std::cos(pose.angle);
    const double s = std::sin(pose.angle);
    return pose.position + glm::dvec3(p.x * c + p.z * s, p.y, p.z * c - p.x * s);
}

void appendCabinet(const SpeakerCabinet &cabinet, const Pose &pose, std::vector<glm::dvec3> &soup,
                   std::vector<glm::dvec3> &edges)
{
    std::array<glm::dvec3, 8> corners = boxCorners(cabinet);
    for (glm::dvec3 &corner : corners) {
        corner = mapThroughPose(pose, corner);
    }
    static constexpr int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    for (const auto &f : faces) {
        soup.insert(soup.end(), {corners[f[0]], corners[f[1]], corners[f[2]], corners[f[0]],
                                 corners[f[2]], corners[f[3]]});
    }
    static constexpr int lines[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto &l : lines) {
        edges.push_back(corners[l[0]]);
        edges.push_back(corners[l[1]]);
    }
}

SpeakerCabinet cabinetFromPlan(const EquipmentObject *plan)
{
    SpeakerCabinet cabinet;
    if (!plan) {
        return cabinet;
    }
    const AttributeString *kind = textAttribute(plan, "cabinetKind");
    const QString kindText = kind ? kind->value() : QString();
    if (kindText == QLatin1String("Flybar")) {
        cabinet.cabinetKind = SpeakerCabinet::Flybar;
    } else if (kindText == QLatin1String("Point Source")) {
        cabinet.cabinetKind = SpeakerCabinet::PointSource;
    } else if (kindText == QLatin1String("Subwoofer")) {
        cabinet.cabinetKind = SpeakerCabinet::Subwoofer;
    } else {
        cabinet.cabinetKind = SpeakerCabinet::LineArray;
    }
    const AttributeString *family = textAttribute(plan, "family");
    cabinet.family = family ? family->value() : QString();
    cabinet.width = sizeOr(plan, "width", 10000.0);
    cabinet.height = sizeOr(plan, "height", 3500.0);
    cabinet.depth = sizeOr(plan, "depth", 5000.0);
    cabinet.rearHeight = sizeOr(plan, "rearHeight", cabinet.height);
    return cabinet;
}

ArrayParams arrayFromPlan(const EquipmentObject *plan)
{
    ArrayParams params;
    if (!plan) {
        return params;
    }
    params.cabinet = cabinetFromPlan(plan);
    if (const auto *count = dynamic_cast<const AttributeInt *>(
            plan->attributeByName(QStringLiteral("cabinetCount")))) {
        // A stored or scripted count is capped like LED wall panels, so that no value can ask
        // for millions of boxes.
        params.cabinetCount = std::clamp<qint64>(count->value(), 0, MaxCabinets);
    }
    if (const AttributeFloat *top = floatAttribute(plan, "topAngle")) {
        params.topAngle = std::isfinite(top->value()) ? top->value() : 0.0;
    }
    const AttributeString *splays = textAttribute(plan, "splayAngles");
    params.splays = parseSplays(splays ? splays->value() : QString(),
                                params.cabinetCount < 2 ? 0 : params.cabinetCount - 1);
    const AttributeString *flybar = textAttribute(plan, "flybarModel");
    params.hasFlybar = flybar && !flybar->value().isEmpty();
    if (params.hasFlybar) {
        params.flybar.cabinetKind = SpeakerCabinet::Flybar;
        params.flybar.width = sizeOr(plan, "flybarWidth", params.cabinet.width);
        params.flybar.height = sizeOr(plan, "flybarHeight", 800.0);
        params.flybar.rearHeight = params.flybar.height;
        params.flybar.depth = sizeOr(plan, "flybarDepth", params.cabinet.depth);
    }
    return params;
}

ArrayLayout solveArray(const ArrayParams &params)
{
    ArrayLayout layout;
    glm::dvec3 hang(0.0);
    if (params.hasFlybar) {
        const double fh = params.flybar.height;
        layout.flybar.angle = params.topAngle;
        layout.flybar.pivot = {0.0, 0.0, fh};
        hang = {-fh * std::sin(params.topAngle), 0.0, -fh * std::cos(params.topAngle)};
    }
    const int count = std::clamp(params.cabinetCount, 0, MaxCabinets);
    if (count < 1) {
        return layout;
    }
    const double h = params.cabinet.height;
    const double d = params.cabinet.depth;
    Pose pose;
    pose.angle = params.topAngle;
    pose.pivot = {0.0, 0.0, h};
    pose.position = hang;
    layout.cabinets.append(pose);
    for (int i = 1; i < count; ++i) {
        const Pose &previous = layout.cabinets.last();
        const double splay = i - 1 < params.splays.size() ? params.splays.at(i - 1) : 0.0;
        // Consecutive cabinets hinge at their front edges; a splay opens the gap at the rear.
        Pose next;
        next.angle = previous.angle + splay * M_PI / 180.0;
        next.pivot = {d / 2.0, 0.0, h};
        next.position = mapThroughPose(previous, {d / 2.0, 0.0, 0.0});
        layout.cabinets.append(next);
    }
    return layout;
}

void buildArray(const ArrayParams &params, std::vector<glm::dvec3> &soup,
                std::vector<glm::dvec3> &edges)
{
    const ArrayLayout layout = solveArray(params);
    if (params.hasFlybar) {
        appendCabinet(params.flybar, layout.flybar, soup, edges);
    }
    for (const Pose &pose : layout.cabinets) {
        appendCabinet(params.cabinet, pose, soup, edges);
    }
}

QRectF arrayPlanBounds(const ArrayParams &params)
{
    const ArrayLayout layout = solveArray(params);
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    const auto widen = [&](const SpeakerCabinet &cabinet, const Pose &pose) {
        for (const glm::dvec3 &corner : boxCorners(cabinet)) {
            const double x = mapThroughPose(pose, corner).x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    };
    if (params.hasFlybar) {
        widen(params.flybar, layout.flybar);
    }
    for (const Pose &pose : layout.cabinets) {
        widen(params.cabinet, pose);
    }
    const SpeakerCabinet &cabinet = params.cabinet;
    if (minX > maxX) {
        return QRectF(-cabinet.depth / 2.0, -cabinet.width / 2.0, cabinet.depth, cabinet.width);
    }
    const double w = std::max(cabinet.width, params.hasFlybar ? params.flybar.width : 0.0);
    return QRectF(minX, -w / 2.0, maxX - minX, w);
}

QList<double> arrayFrontLinesX(const ArrayParams &params)
{
    QList<double> lines;
    for (const Pose &pose : solveArray(params).cabinets) {
        lines.append(mapThroughPose(pose, {params.cabinet.depth / 2.0, 0.0, 0.0}).x);
    }
    return lines;
}

QList<double> parseSplays(const QString &text, int count)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    const int n = std::max(count, 0);
    QList<double> values;
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    for (QString part : parts) {
        if (values.size() >= n) {
            break;
        }
        part.remove(QChar(0x00B0));
        bool ok = false;
        const double value = part.toDouble(&ok);
        // "nan" and "inf" read as numbers; they are no angle a cabinet can hang at.
        if (ok && std::isfinite(value)) {
            values.append(value);
        }
    }
    while (values.size() < n) {
        values.append(values.isEmpty() ? 0.0 : values.last());
    }
    return values;
}

QString formatSplays(const QList<double> &splays)
{
    QStringList parts;
    for (const double value : splays) {
        parts.append(QString::number(value, 'g', 4));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace SpeakerMesh
} // namespace Tavrin
