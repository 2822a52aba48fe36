#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <glm/vec3.hpp>

#include <vector>

namespace Tavrin {

// Writes glTF 2.0 binary files from document triangles (scene units of 0.1 mm, Z up): metres,
// Y up, flat-shaded, non-indexed, one PBR material per colour. Triangles that are not finite
// or have no area are dropped one by one; nothing else can fail. Reentrant.
class GlbWriter
{
public:
    struct MeshPart
    {
        std::vector<glm::dvec3> triangles; // three points per triangle; a trailing rest ignored
        QColor color;                      // invalid: the default grey
        QString name;                      // node and mesh name; left out when empty
        QString group;                     // grouping key, used when grouping is asked for
    };

    struct ModelResult
    {
        QByteArray glb; // empty when no part produced a triangle
        int partCount = 0;
        int meshCount = 0;
        int triangleCount = 0;
        int materialCount = 0;
    };

    // One mesh of one colour; empty bytes when no triangle survives.
    static QByteArray fromDocTriangles(const std::vector<glm::dvec3> &triangles,
                                       const QColor &color);

    // A scene of named, coloured parts; with `grouping`, parts sharing a group key hang under
    // one node named after it. `generator` defaults to "Tavrin Vandrel".
    static ModelResult buildModel(const QList<MeshPart> &parts, bool grouping,
                                  const QString &generator);
};

} // namespace Tavrin
