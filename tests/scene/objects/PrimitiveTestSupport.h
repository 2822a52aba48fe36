#pragma once

// Helpers shared by the 2D primitive tests.

#include "SceneTestSupport.h"
#include "scene/objects/2d/PrimitiveTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>

namespace PrimitiveTest {

inline void registerAll()
{
    SceneTest::registerAll();
    Tavrin::registerPrimitiveTypes();
}

inline bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

inline bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-9)
{
    return near(a.topLeft(), b.topLeft(), tolerance) && near(a.bottomRight(), b.bottomRight(),
                                                             tolerance);
}

inline bool allFinite(const std::vector<double> &values)
{
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

} // namespace PrimitiveTest
