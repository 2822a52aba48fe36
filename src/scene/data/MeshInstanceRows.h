#pragma once

#include <QList>

#include <glm/mat4x4.hpp>

namespace Tavrin {

// Edge ink of one instanced row as the 3D view computed it.
struct MeshEdgeInk
{
    quint32 rgba = 0;
    double opacity = 1.0;
    double lineWidth = 1.0;
    bool instanceable = false;
};

// Whether the matrix only rotates, mirrors, scales uniformly and translates (translation and
// the fourth row are ignored). On true, `scale` receives the uniform scale and `handedness`
// -1 for a mirroring matrix, else +1; on false both are left alone.
bool isUniformSimilarity(const glm::dmat4 &matrix, double &scale, double &handedness);

// One sub-key per ink: equal inks (same colour, exactly the same opacity and width) share a
// key, numbered from 0 in order of first appearance, at most `limit` of them; inks that are
// not instanceable or do not fit get -1.
QList<int> assignEdgeSubKeys(const QList<MeshEdgeInk> &inks, int limit);

} // namespace Tavrin
