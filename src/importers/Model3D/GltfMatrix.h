#pragma once

#include <QJsonObject>

#include <array>

namespace Tavrin {

// A 4×4 float matrix in the column-major order of glTF, with the node transform rules both
// glTF readers share: a "matrix" of exactly 16 numbers, else T × R × S from the parts that
// have the right length. All arithmetic is in float, as the files store it.
class GltfMatrix
{
public:
    GltfMatrix(); // identity

    static GltfMatrix nodeLocal(const QJsonObject &node);

    GltfMatrix operator*(const GltfMatrix &right) const;

    // The point mapped homogeneously, divided by the resulting w when that is not 1.
    std::array<float, 3> mapPoint(float x, float y, float z) const;

    float at(int row, int column) const { return m_m[column * 4 + row]; }

private:
    float &ref(int row, int column) { return m_m[column * 4 + row]; }

    std::array<float, 16> m_m{};
};

} // namespace Tavrin
