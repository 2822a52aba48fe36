#include "scene/objects/2d/ArcObject.h"

#include "core/EditableAttribute.h"
#include "scene/objects/2d/PlanGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tavrin {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

double wrapPositive(double a)
{
    a = std::fmod(a, kTwoPi);
    if (a < 0.0) {
        a += kTwoPi;
    }
    return a;
}

// Angle of q about c in the arc's convention, in [0, 2pi).
double angleAbout(const QPointF &q, const QPointF &c)
{
    double a = std::atan2(-(q.y() - c.y()), q.x() - c.x());
    if (a < 0.0) {
        a += kTwoPi;
    }
    return a;
}

double dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double length(const QPointF &v)
{
    return std::hypot(v.x(), v.y());
}

} // namespace

ArcObject::ArcObject()
{
    label().setValue(QStringLiteral("Arc"));
    addAttribute(&m_center, QStringLiteral("Center"));
    addAttribute(&m_radius, QStringLiteral("Radius"));
    addAttribute(&m_startAngle, QStringLiteral("StartAngle"));
    addAttribute(&m_endAngle, QStringLiteral("EndAngle"));
    addAttribute(&m_midParam, QStringLiteral("MidParam"));
    addAttribute(&m_fillMode, QStringLiteral("FillMode"));
    m_midParam.setValue(0.5);
    m_fillMode.setValue(FillSegment);
    appearance().isClosed().setValue(true);
}

ArcObject::~ArcObject() = default;

QString ArcObject::typeName() const
{
    return QStringLiteral("ArcObject");
}

void ArcObject::compute2DGeometry() {}

QList<EditableAttribute> ArcObject::editableAttributes() const
{
    auto *closed = const_cast<AttributeBool *>(&appearance().isClosed());
    return {EditableAttribute{.label = QStringLiteral("Closed"), .attribute = closed, .kind = 0}};
}

QPointF ArcObject::pointAt(double angle) const
{
    const double r = m_radius.value();
    return QPointF(r * std::cos(angle), -r * std::sin(angle));
}

double ArcObject::midAngle() const
{
    const double s = m_startAngle.value();
    const double e = m_endAngle.value();
    return s + (e - s) * std::clamp(m_midParam.value(), 0.0, 1.0);
}

QRectF ArcObject::worldBounds() const
{
    const Transform3D t = worldTransform();
    const double r = m_radius.value();
    const double rx = r * std::abs(t.scale.x);
    const double ry = r * std::abs(t.scale.y);
    return QRectF(t.location.x - rx, t.location.y - ry, 2.0 * rx, 2.0 * ry);
}

QList<QPointF> ArcObject::keyVertices() const
{
    return {localToWorld(QPointF(0.0, 0.0)), localToWorld(pointAt(m_startAngle.value())),
            localToWorld(pointAt(m_endAngle.value()))};
}

QList<QPointF> ArcObject::extrusionFootprintLocal(int segments) const
{
    const double r = m_radius.value();
    const double s = m_startAngle.value();
    const double e = m_endAngle.value();
    const double sweep = e - s;
    if (!(r > 0.0) || std::abs(sweep) < 1e-9) {
        return {};
    }
    const int q = PlanGeometry::turnSegments(segments);
    const int k = std::max(2, int(std::ceil(std::abs(sweep) / kTwoPi * q)));
    QList<QPointF> points;
    points.reserve(k + 2);
    for (int i = 0; i <= k; ++i) {
        points.append(pointAt(s + sweep * i / k));
    }
    if (appearance().isClosed().value() && std::abs(sweep) < kTwoPi - 1e-6
        && m_fillMode.value() == FillSector) {
        points.append(QPointF(0.0, 0.0));
    }
    return points;
}

QList<EditHandle> ArcObject::editHandles() const
{
    return {{0, pointAt(m_startAngle.value()), false},
            {1, pointAt(m_endAngle.value()), false},
            {2, pointAt(midAngle()), false},
            {3, QPointF(0.0, 0.0), false}};
}

bool ArcObject::moveEditVertex(int index, const QPointF &local)
{
    if (m_radius.value() < 1e-9) {
        return false;
    }
    QPointF S = pointAt(m_startAngle.value());
    QPointF E = pointAt(m_endAngle.value());
    QPointF M = pointAt(midAngle());
    switch (index) {
    case 0:
        S = local;
        break;
    case 1:
        E = local;
        break;
    case 2:
        M = local;
        break;
    case 3: {
        // The centre handle keeps both ends and moves the bulge along the chord's bisector.
        const double c = length(E - S);
        if (c < 1e-9) {
            return false;
        }
        const QPointF D = (S + E) / 2.0;
        const QPointF n = QPointF(-(E.y() - S.y()), E.x() - S.x()) / c;
        const double g = dot(n, local - D);
        const QPointF centre = D + g * n;
        const double h = length(S - centre);
        if (h < 1e-9) {
            return false;
        }
        const double side = dot(M - D, n) >= 0.0 ? 1.0 : -1.0;
        M = centre + side * h * n;
        break;
    }
    default:
        return false;
    }

    const double d = 2.0 * (E.x() * (S.y() - M.y()) + S.x() * (M.y() - E.y())
                            + M.x() * (E.y() - S.y()));
    if (std::abs(d) < 1e-10) {
        return false;
    }
    const double e2 = dot(E, E);
    const double m2 = dot(M, M);
    const double s2 = dot(S, S);
    const QPointF centre(
        (e2 * (S.y() - M.y()) + m2 * (E.y() - S.y()) + s2 * (M.y() - E.y())) / d,
        (e2 * (M.x() - S.x()) + m2 * (S.x() - E.x()) + s2 * (E.x() - M.x())) / d);
    const double R = length(S - centre);
    if (R < 1e-9) {
        return false;
    }

    const double a0 = angleAbout(S, centre);
    double sweep = wrapPositive(angleAbout(E, centre) - a0);
    if (sweep < 1e-9) {
        return false;
    }
    const double j = wrapPositive(angleAbout(M, centre) - a0);
    double fraction;
    if (j > 1e-12 && j < sweep) {
        fraction = j / sweep;
    } else {
        sweep -= kTwoPi;
        fraction = (j - kTwoPi) / sweep;
    }
    if (std::abs(sweep) < 1e-9) {
        return false;
    }

    shiftOriginLocal(centre);
    m_radius.setValue(R);
    m_startAngle.setValue(a0);
    m_endAngle.setValue(a0 + sweep);
    m_midParam.setValue(std::clamp(fraction, 0.0, 1.0));
    return true;
}

} // namespace Tavrin
