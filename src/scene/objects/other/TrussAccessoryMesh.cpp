#include "scene/objects/other/TrussAccessoryMesh.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::RigMesh {

namespace {

bool given(double v)
{
    return std::isfinite(v) && v > 1e-9;
}

double givenOr(double v, double fallback)
{
    return given(v) ? v : fallback;
}

// An AccessorySpec with every default and derived size filled in.
struct Resolved
{
    int kind = int(AccessoryKind::Other);
    double width = 3000.0;
    double height = 3000.0;
    double chordDiameter = 500.0;
    double chordRadius = 250.0;
    double length = 0.0; // never read for a dolly or an other piece
    double plateX = 0.0;
    double plateY = 0.0;
    double plateThickness = 0.0;
    double halfX = 0.0;
    double halfY = 0.0;
    double halfZ = 0.0;
    double innerHalfX = 0.0; // a sleeve block's opening
    double innerHalfY = 0.0;
    int ways = 0;
};

int resolvedWays(int ways)
{
    return ways < 0 ? 2 : std::min(ways, 4);
}

Resolved resolve(const AccessorySpec &accessory)
{
    Resolved r;
    const bool known = accessory.kind >= int(AccessoryKind::BasePlate) &&
                       accessory.kind <= int(AccessoryKind::Other);
    r.kind = known ? accessory.kind : int(AccessoryKind::Other);
    r.width = givenOr(accessory.width, 3000.0);
    r.height = givenOr(accessory.height, 3000.0);
    r.chordDiameter = givenOr(accessory.chordDiameter, 500.0);
    r.chordRadius = r.chordDiameter / 2.0;
    const glm::dvec3 &o = accessory.overallDimensions;
    const glm::dvec3 &p = accessory.plateSize;
    const double L = accessory.bodyLength;
    const double cd = r.chordDiameter;

    switch (r.kind) {
    case int(AccessoryKind::BasePlate): {
        r.plateThickness = givenOr(p.z, 100.0);
        r.plateX = given(p.x) ? p.x : givenOr(o.x, 6000.0);
        r.plateY = given(p.y) ? p.y : givenOr(o.y, 6000.0);
        if (given(L)) {
            r.length = L;
        } else {
            // The stubs reach from the plate to the overall height.
            const double stub = o.z - r.plateThickness;
            r.length = given(stub) ? stub : 1000.0;
        }
        break;
    }
    case int(AccessoryKind::Gate):
        r.halfX = std::max(0.5 * (given(L) ? L : givenOr(o.x, r.width)), cd);
        r.halfY = std::max(0.5 * givenOr(o.y, r.width), cd);
        r.halfZ = std::max(0.5 * givenOr(o.z, r.height), cd);
        r.length = 2.0 * r.halfX;
        r.ways = resolvedWays(accessory.ways);
        break;
    case int(AccessoryKind::SleeveBlock):
        r.length = given(L) ? L : givenOr(o.z, 4000.0);
        r.halfZ = r.length / 2.0;
        // The opening clears the chords of the truss it sleeves by 50 on every side.
        r.innerHalfX = r.height / 2.0 + r.chordRadius + 50.0;
        r.innerHalfY = r.width / 2.0 + r.chordRadius + 50.0;
        r.halfX = std::max(givenOr(o.x / 2.0, r.innerHalfX + 200.0), r.innerHalfX + 10.0);
        r.halfY = std::max(givenOr(o.y / 2.0, r.innerHalfY + 200.0), r.innerHalfY + 10.0);
        r.ways = resolvedWays(accessory.ways);
        break;
    case int(AccessoryKind::Dolly):
        r.halfX = given(o.x) ? o.x / 2.0 : 3000.0;
        r.halfY = given(o.y) ? o.y / 2.0 : 3000.0;
        r.halfZ = given(o.z) ? o.z / 2.0 : 750.0;
        break;
    case int(AccessoryKind::Coupler):
    case int(AccessoryKind::Spacer):
        r.length = given(L) ? L : givenOr(o.x, 500.0);
        break;
    case int(AccessoryKind::Pin):
        r.length = given(L) ? L : givenOr(o.y, 1000.0);
        break;
    case int(AccessoryKind::Adapter):
    case int(AccessoryKind::HingePart):
        r.length = given(L) ? L : givenOr(o.x, 1000.0);
        r.halfX = r.length / 2.0;
        r.halfY = 0.5 * givenOr(o.y, r.width + cd);
        r.halfZ = 0.5 * givenOr(o.z, r.height + cd);
        break;
    default:
        r.halfX = given(o.x) ? o.x / 2.0 : 500.0;
        r.halfY = given(o.y) ? o.y / 2.0 : 500.0;
        r.halfZ = given(o.z) ? o.z / 2.0 : 500.0;
        break;
    }
    return r;
}

} // namespace

const QStringList &accessoryKindNames()
{
    static const QStringList names = {
        QStringLiteral("Base Plate"), QStringLiteral("Gate"),    QStringLiteral("Sleeve Block"),
        QStringLiteral("Dolly"),      QStringLiteral("Coupler"), QStringLiteral("Spacer"),
        QStringLiteral("Pin"),        QStringLiteral("Adapter"), QStringLiteral("Hinge Part"),
        QStringLiteral("Other"),
    };
    return names;
}

AccessoryKind accessoryKindFromName(const QString &name)
{
    const QString trimmed = name.trimmed();
    const QStringList &names = accessoryKindNames();
    for (int code = int(AccessoryKind::BasePlate); code < int(AccessoryKind::Other); ++code) {
        if (trimmed.compare(names.at(code), Qt::CaseInsensitive) == 0) {
            return AccessoryKind(code);
        }
    }
    return AccessoryKind::Other;
}

double accessoryDefaultBodyLength(const AccessorySpec &accessory)
{
    if (accessory.kind == int(AccessoryKind::Dolly) ||
        accessory.kind == int(AccessoryKind::Other)) {
        return 0.0;
    }
    AccessorySpec unset = accessory;
    unset.bodyLength = 0.0;
    return resolve(unset).length;
}

} // namespace Tavrin::RigMesh
