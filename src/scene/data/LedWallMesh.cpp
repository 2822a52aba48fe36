#include "scene/data/LedWallMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tavrin {
namespace LedWallMesh {

namespace {

constexpr double kEps = 1e-9;
constexpr double kDefaultPanel = 5000.0;
constexpr int kCountCap = 1000;
constexpr double kMinLength = 1e-6;
constexpr double kPanelGap = 5.0;
constexpr int kSolidPanelLimit = 4096;
constexpr double kMaxArcSpan = 2.6179938779914944; // 150 degrees over the whole wall
constexpr double kMaxHalfAngle = 0.7853981633974483; // 45 degrees per panel

struct Axis
{
    const char *countKey;
    const char *sizeKey;
    const char *physicalKey;
    const char *resolutionKey;
    double defaultPhysical;
};

const Axis kAxes[2] = {
    {"panelCountH", "panelWidth", "physicalWidth", "resolutionW", 40000.0},
    {"panelCountV", "panelHeight", "physicalHeight", "resolutionH", 30000.0},
};

// Halves away from zero; the clamp happens in double so huge ratios cannot overflow an int.
int clampedRound(double v)
{
    const double r = std::round(v);
    if (!(r >= 1.0)) {
        return 1;
    }
    if (r > kCountCap) {
        return kCountCap;
    }
    return int(r);
}

qint64 roundToInt(double v)
{
    return qint64(std::round(v));
}

int gridCount(qint32 count, double length)
{
    if (count >= 1) {
        return std::min<int>(count, kCountCap);
    }
    return clampedRound(length > kEps ? length / kDefaultPanel : 0.0);
}

// Panels along the arc; 0 or 1 means the wall is drawn flat.
int arcCount(const Params &p)
{
    if (p.panelCountH >= 2) {
        return std::min<int>(p.panelCountH, kCountCap);
    }
    if (p.panelCountH == 1) {
        return 1;
    }
    const double n = p.width > kEps ? std::round(p.width / kDefaultPanel) : 0.0;
    if (n <= 1.0) {
        return 1;
    }
    return int(std::min(n, double(kCountCap)));
}

double halfAngleLimit(double chord, double depth, int n)
{
    if (n <= 1) {
        return kMaxArcSpan;
    }
    double alpha = std::min(kMaxArcSpan / n, kMaxHalfAngle);
    if (depth > kEps) {
        alpha = std::min(alpha, std::atan(chord / depth));
    }
    return alpha;
}

QPointF leftNormal(const QPointF &a, const QPointF &b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double len = std::hypot(dx, dy);
    if (len < kEps) {
        return QPointF(0.0, 1.0);
    }
    return QPointF(-dy / len, dx / len);
}

void insetEdge(QPointF &a, QPointF &b, double startInset, double endInset)
{
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    if (len > 2.0 * (startInset + endInset) && len >= kEps) {
        const QPointF u = d / len;
        a += u * startInset;
        b -= u * endInset;
    }
}

void emitFace(QList<glm::dvec3> &out, const glm::dvec3 &boxCentre, const glm::dvec3 &a,
              const glm::dvec3 &b, const glm::dvec3 &c, const glm::dvec3 &d)
{
    const glm::dvec3 normal = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    const glm::dvec3 faceCentre = (a + b + c + d) * 0.25;
    if (glm::dot(normal, faceCentre - boxCentre) >= 0.0) {
        out << a << b << c << a << c << d;
    } else {
        out << a << c << b << a << d << c;
    }
}

glm::dvec3 at(const QPointF &p, double z)
{
    return glm::dvec3(p.x(), p.y(), z);
}

} // namespace

QStringList layoutKeys()
{
    return {QStringLiteral("panelCountH"),    QStringLiteral("panelCountV"),
            QStringLiteral("panelWidth"),     QStringLiteral("panelHeight"),
            QStringLiteral("physicalWidth"),  QStringLiteral("physicalHeight"),
            QStringLiteral("pixelPitch"),     QStringLiteral("resolutionW"),
            QStringLiteral("resolutionH")};
}

QMap<QString, QVariant> normalizeLayout(const QMap<QString, QVariant> &layout)
{
    QMap<QString, QVariant> result;
    const double pitch = layout.value(QStringLiteral("pixelPitch")).toDouble();
    for (const Axis &axis : kAxes) {
        const QString countKey = QString::fromLatin1(axis.countKey);
        const QString physicalKey = QString::fromLatin1(axis.physicalKey);
        const QString resolutionKey = QString::fromLatin1(axis.resolutionKey);
        const int n = layout.value(countKey).toInt();
        const double s = layout.value(QString::fromLatin1(axis.sizeKey)).toDouble();
        const double physical = layout.value(physicalKey).toDouble();
        const int storedResolution = layout.value(resolutionKey).toInt();

        double newPhysical = physical;
        if (s > kEps && n >= 1) {
            newPhysical = s * std::min(n, kCountCap);
        } else if (s > kEps && physical > kEps) {
            newPhysical = s * clampedRound(physical / s);
        }

        bool recompute = false;
        if (std::abs(newPhysical - physical) > 0.001) {
            result.insert(physicalKey, newPhysical);
            recompute = pitch > kEps && newPhysical > kEps;
        } else {
            recompute = pitch > kEps && newPhysical > kEps && storedResolution <= 0;
        }
        if (recompute) {
            const qint64 r = roundToInt(newPhysical / pitch);
            if (storedResolution != r) {
                result.insert(resolutionKey, int(r));
            }
        }
    }
    return result;
}

QMap<QString, QVariant> reconcileLayoutEdit(const QMap<QString, QVariant> &layout,
                                            const QString &editedKey,
                                            const QVariant &previousValue)
{
    QMap<QString, QVariant> result;
    const double pitch = layout.value(QStringLiteral("pixelPitch")).toDouble();
    const bool pitchEdited = editedKey == QLatin1String("pixelPitch");
    for (const Axis &axis : kAxes) {
        const QString countKey = QString::fromLatin1(axis.countKey);
        const QString sizeKey = QString::fromLatin1(axis.sizeKey);
        const QString physicalKey = QString::fromLatin1(axis.physicalKey);
        const QString resolutionKey = QString::fromLatin1(axis.resolutionKey);
        const bool countEdited = editedKey == countKey;
        const bool sizeEdited = editedKey == sizeKey;
        const bool physicalEdited = editedKey == physicalKey;
        if (!countEdited && !sizeEdited && !physicalEdited && !pitchEdited) {
            continue;
        }

        const int n = layout.value(countKey).toInt();
        const double s = layout.value(sizeKey).toDouble();
        const double physical = layout.value(physicalKey).toDouble();
        const double defaultPhysical = std::max(axis.defaultPhysical, 0.0);
        const double p0 = physical > kEps ? physical : defaultPhysical;

        int n2 = n;
        double s2 = s;
        double p2 = physical;
        if ((countEdited && n > 0) || (sizeEdited && s > kEps)) {
            if (s <= kEps) {
                const int previous = previousValue.isValid() ? previousValue.toInt() : 0;
                if (previous >= 1) {
                    s2 = p0 / std::min(previous, kCountCap);
                } else {
                    s2 = p0 / clampedRound(p0 / kDefaultPanel);
                }
            }
            if (s2 > kEps) {
                n2 = n >= 1 ? std::min(n, kCountCap) : clampedRound(p0 / s2);
                p2 = s2 * n2;
            }
        } else if (physicalEdited && physical > kEps && s > kEps) {
            n2 = clampedRound(physical / s);
            p2 = s * n2;
        }

        if (n2 != n) {
            result.insert(countKey, n2);
        }
        if (std::abs(s2 - s) > kEps) {
            result.insert(sizeKey, s2);
        }
        if (std::abs(p2 - physical) > kEps) {
            result.insert(physicalKey, p2);
        }

        double g = 0.0;
        if (s2 > kEps && n2 >= 1) {
            g = s2 * std::min(n2, kCountCap);
        } else {
            g = p2 > kEps ? p2 : defaultPhysical;
            if (n2 <= 0 && s2 > kEps) {
                g = s2 * clampedRound(g / s2);
            }
        }
        if (pitch > kEps && g > kEps) {
            const qint64 r = roundToInt(g / pitch);
            if (layout.value(resolutionKey).toInt() != r) {
                result.insert(resolutionKey, int(r));
            }
        }
    }
    return result;
}

double minimumCurveRadius(double width, double depth, int count)
{
    const int n = std::clamp(count, 1, kCountCap);
    const double chord = std::max(width, kMinLength) / n;
    const double alpha = halfAngleLimit(chord, std::max(depth, 0.0), n);
    return chord / (2.0 * std::sin(alpha));
}

QList<QPointF> centreArcXY(const Params &params)
{
    const double w = std::max(params.width, kMinLength);
    const int n = arcCount(params);
    if (params.shape != Shape::Curved || !(params.radius > kMinLength) || n < 2) {
        return {QPointF(-w / 2.0, 0.0), QPointF(w / 2.0, 0.0)};
    }
    const double chord = w / n;
    const double depth = std::max(params.depth, 0.0);
    const double rMin = chord / (2.0 * std::sin(halfAngleLimit(chord, depth, n)));
    const double r = std::max({params.radius, depth, rMin});
    const double theta = std::max(std::asin(std::min(chord / (2.0 * r), 1.0)), 1e-9);
    const double offset = (n % 2 == 1) ? r * (1.0 - std::cos(theta)) : 0.0;

    QList<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double phi = (2 * i - n) * theta;
        points.append(QPointF(r * std::sin(phi), r * (1.0 - std::cos(phi)) - offset));
    }
    return points;
}

PlanBand planBandLocal(const Params &params)
{
    const double h = std::max(params.depth, kMinLength) / 2.0;
    const QList<QPointF> centre = centreArcXY(params);
    PlanBand band;
    const int count = int(centre.size());
    band.front.reserve(count);
    band.back.reserve(count);
    for (int i = 0; i < count; ++i) {
        QPointF m;
        double scale = 1.0;
        if (i == 0) {
            m = leftNormal(centre[0], centre[1]);
        } else if (i == count - 1) {
            m = leftNormal(centre[i - 1], centre[i]);
        } else {
            const QPointF a = leftNormal(centre[i - 1], centre[i]);
            const QPointF b = leftNormal(centre[i], centre[i + 1]);
            const QPointF sum = a + b;
            const double len = std::hypot(sum.x(), sum.y());
            m = len > kEps ? sum / len : b;
            scale = 1.0 / std::max(QPointF::dotProduct(b, m), 0.25);
        }
        band.front.append(centre[i] + m * (h * scale));
        band.back.append(centre[i] - m * (h * scale));
    }
    return band;
}

QList<QPointF> planOutlineLocal(const Params &params)
{
    const PlanBand band = planBandLocal(params);
    QList<QPointF> outline = band.front;
    for (auto it = band.back.crbegin(); it != band.back.crend(); ++it) {
        outline.append(*it);
    }
    return outline;
}

bool panelGrid(const Params &params, PanelGrid &grid)
{
    if (!(params.height > kMinLength)) {
        return false;
    }
    const int columns = gridCount(params.panelCountH, params.width);
    PlanBand band = planBandLocal(params);
    if (band.front.size() == 2 && columns >= 2) {
        const auto spread = [columns](QList<QPointF> &edge) {
            const QPointF start = edge.front();
            const QPointF end = edge.back();
            edge.clear();
            edge.reserve(columns + 1);
            for (int k = 0; k <= columns; ++k) {
                edge.append(start + (end - start) * (double(k) / columns));
            }
        };
        spread(band.front);
        spread(band.back);
    }
    grid.columns = int(band.front.size()) - 1;
    if (grid.columns < 1) {
        return false;
    }
    grid.rows = gridCount(params.panelCountV, params.height);
    if (qint64(grid.columns) * grid.rows > kSolidPanelLimit) {
        grid.rows = 1;
    }
    grid.rowHeight = params.height / grid.rows;
    grid.front = band.front;
    grid.back = band.back;
    return true;
}

QList<glm::dvec3> panelSolids(const Params &params)
{
    QList<glm::dvec3> out;
    PanelGrid grid;
    if (!panelGrid(params, grid)) {
        return out;
    }
    out.reserve(qsizetype(grid.columns) * grid.rows * 36);
    for (int j = 0; j < grid.columns; ++j) {
        QPointF f0 = grid.front[j];
        QPointF f1 = grid.front[j + 1];
        QPointF b0 = grid.back[j];
        QPointF b1 = grid.back[j + 1];
        const double q = j > 0 ? kPanelGap : 0.0;
        const double p = j < grid.columns - 1 ? kPanelGap : 0.0;
        insetEdge(f0, f1, q, p);
        insetEdge(b0, b1, q, p);
        for (int i = 0; i < grid.rows; ++i) {
            double z0 = grid.rowHeight * i;
            double z1 = grid.rowHeight * (i + 1);
            if (grid.rowHeight > 20.0) { // thinner rows would lose their face to the gaps
                if (i > 0) {
                    z0 += kPanelGap;
                }
                if (i < grid.rows - 1) {
                    z1 -= kPanelGap;
                }
            }
            const glm::dvec3 centre = (at(f0, z0) + at(f1, z0) + at(b0, z0) + at(b1, z0)
                                       + at(f0, z1) + at(f1, z1) + at(b0, z1) + at(b1, z1))
                                      / 8.0;
            emitFace(out, centre, at(f0, z0), at(f1, z0), at(b1, z0), at(b0, z0));
            emitFace(out, centre, at(f0, z1), at(f1, z1), at(b1, z1), at(b0, z1));
            emitFace(out, centre, at(f0, z0), at(f1, z0), at(f1, z1), at(f0, z1));
            emitFace(out, centre, at(f1, z0), at(b1, z0), at(b1, z1), at(f1, z1));
            emitFace(out, centre, at(b1, z0), at(b0, z0), at(b0, z1), at(b1, z1));
            emitFace(out, centre, at(b0, z0), at(f0, z0), at(f0, z1), at(b0, z1));
        }
    }
    return out;
}

QList<glm::dvec3> panelSeamLines(const Params &params)
{
    QList<glm::dvec3> out;
    PanelGrid grid;
    if (!panelGrid(params, grid)) {
        return out;
    }
    for (const QList<QPointF> *edge : {&grid.front, &grid.back}) {
        for (int k = 1; k < grid.columns; ++k) {
            out << at((*edge)[k], 0.0) << at((*edge)[k], params.height);
        }
        for (int r = 1; r < grid.rows; ++r) {
            const double z = grid.rowHeight * r;
            for (int j = 0; j < grid.columns; ++j) {
                out << at((*edge)[j], z) << at((*edge)[j + 1], z);
            }
        }
    }
    return out;
}

} // namespace LedWallMesh
} // namespace Tavrin
