#include "scene/data/MeshInstanceRows.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Tavrin {

bool isUniformSimilarity(const glm::dmat4 &matrix, double &scale, double &handedness)
{
    const glm::dvec3 c0(matrix[0]);
    const glm::dvec3 c1(matrix[1]);
    const glm::dvec3 c2(matrix[2]);
    const double l0 = glm::length(c0);
    const double l1 = glm::length(c1);
    const double l2 = glm::length(c2);
    if (l0 < 1e-12 || l1 < 1e-12 || l2 < 1e-12) {
        return false;
    }
    const double mean = (l0 + l1 + l2) / 3.0;
    const double tolerance = mean * 1e-6;
    if (std::abs(l0 - mean) > tolerance || std::abs(l1 - mean) > tolerance
        || std::abs(l2 - mean) > tolerance) {
        return false;
    }
    const double skew = mean * tolerance;
    if (std::abs(glm::dot(c0, c1)) > skew || std::abs(glm::dot(c0, c2)) > skew
        || std::abs(glm::dot(c1, c2)) > skew) {
        return false;
    }
    scale = mean;
    handedness = glm::dot(c2, glm::cross(c0, c1)) < 0.0 ? -1.0 : 1.0;
    return true;
}

QList<int> assignEdgeSubKeys(const QList<MeshEdgeInk> &inks, int limit)
{
    QList<int> keys(inks.size(), -1);
    QList<MeshEdgeInk> distinct;
    for (qsizetype i = 0; i < inks.size(); ++i) {
        const MeshEdgeInk &ink = inks[i];
        if (!ink.instanceable) {
            continue;
        }
        qsizetype found = -1;
        for (qsizetype k = 0; k < distinct.size(); ++k) {
            const MeshEdgeInk &d = distinct[k];
            if (d.rgba == ink.rgba && d.opacity == ink.opacity && d.lineWidth == ink.lineWidth) {
                found = k;
                break;
            }
        }
        if (found >= 0) {
            keys[i] = int(found);
        } else if (distinct.size() < limit) {
            distinct.append(ink);
            keys[i] = int(distinct.size() - 1);
        }
    }
    return keys;
}

} // namespace Tavrin
