#include "core/AttributeDiff.h"

#include "core/Attribute.h"
#include "core/AttributeFloat.h"
#include "core/AttributeFloatList.h"
#include "core/AttributeVector.h"
#include "core/AttributeVectorList.h"
#include "core/VariantCompare.h"

#include <QHash>

#include <cmath>

namespace Tavrin::AttributeDiff {

namespace {

double toleranceFor(const QString &name)
{
    // Angles are compared more tightly: a micro-radian is visible on a long arc.
    static const QHash<QString, double> table{
        {QStringLiteral("StartAngle"), 1e-9},
        {QStringLiteral("EndAngle"), 1e-9},
        {QStringLiteral("DimLineAngle"), 1e-9},
    };
    return table.value(name, 1e-6);
}

bool near(double a, double b, double tolerance)
{
    // A NaN on either side fails this comparison.
    return std::fabs(a - b) <= tolerance;
}

bool nearVector(const glm::dvec3 &a, const glm::dvec3 &b, double tolerance)
{
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance);
}

} // namespace

bool valuesEqual(const Attribute *a, const Attribute *b)
{
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    const QString type = a->typeName();
    if (type != b->typeName()) {
        return false;
    }
    const double tolerance = toleranceFor(a->name());
    if (type == QLatin1String("AttributeFloat")) {
        return near(static_cast<const AttributeFloat *>(a)->value(),
                    static_cast<const AttributeFloat *>(b)->value(), tolerance);
    }
    if (type == QLatin1String("AttributeVector")) {
        return nearVector(static_cast<const AttributeVector *>(a)->value(),
                          static_cast<const AttributeVector *>(b)->value(), tolerance);
    }
    if (type == QLatin1String("AttributeFloatList")) {
        const auto &va = static_cast<const AttributeFloatList *>(a)->value();
        const auto &vb = static_cast<const AttributeFloatList *>(b)->value();
        if (va.size() != vb.size()) {
            return false;
        }
        for (size_t i = 0; i < va.size(); ++i) {
            if (!near(va[i], vb[i], tolerance)) {
                return false;
            }
        }
        return true;
    }
    if (type == QLatin1String("AttributeVectorList")) {
        const auto &va = static_cast<const AttributeVectorList *>(a)->value();
        const auto &vb = static_cast<const AttributeVectorList *>(b)->value();
        if (va.size() != vb.size()) {
            return false;
        }
        for (size_t i = 0; i < va.size(); ++i) {
            if (!nearVector(va[i], vb[i], tolerance)) {
                return false;
            }
        }
        return true;
    }
    return variantsEqual(a->toVariant(), b->toVariant());
}

} // namespace Tavrin::AttributeDiff
