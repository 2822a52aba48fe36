#include "scene/objects/other/RigMesh.h"

namespace Tavrin::RigMesh {

Shape shapeFromName(const QString &name)
{
    struct Row
    {
        const char *name;
        Shape shape;
    };
    static constexpr Row rows[] = {
        {"Triangular", Triangular},  {"Flat", Flat},
        {"Circular", Circular},      {"Ladder", Ladder},
        {"Single Tube", SingleTube}, {"SingleTube", SingleTube},
    };
    for (const Row &row : rows) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return row.shape;
        }
    }
    return Square;
}

} // namespace Tavrin::RigMesh
