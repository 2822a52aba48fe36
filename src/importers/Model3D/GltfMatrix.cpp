#include "importers/Model3D/GltfMatrix.h"

#include <QJsonArray>

namespace Tavrin {

GltfMatrix::GltfMatrix()
{
    for (int i = 0; i < 4; ++i) {
        ref(i, i) = 1.0f;
    }
}

GltfMatrix GltfMatrix::nodeLocal(const QJsonObject &node)
{
    GltfMatrix local;
    if (node.contains(QLatin1StringView("matrix"))) {
        const QJsonArray m = node.value(QLatin1StringView("matrix")).toArray();
        if (m.size() == 16) {
            for (int k = 0; k < 16; ++k) {
                local.m_m[k] = static_cast<float>(m.at(k).toDouble(0.0));
            }
        }
        return local;
    }
    const QJsonArray t = node.value(QLatin1StringView("translation")).toArray();
    const QJsonArray r = node.value(QLatin1StringView("rotation")).toArray();
    const QJsonArray s = node.value(QLatin1StringView("scale")).toArray();
    GltfMatrix translation;
    if (t.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            translation.ref(i, 3) = static_cast<float>(t.at(i).toDouble(0.0));
        }
    }
    GltfMatrix rotation;
    if (r.size() == 4) {
        // Used as given: a quaternion that is not of unit length also scales.
        const float x = static_cast<float>(r.at(0).toDouble(0.0));
        const float y = static_cast<float>(r.at(1).toDouble(0.0));
        const float z = static_cast<float>(r.at(2).toDouble(0.0));
        const float w = static_cast<float>(r.at(3).toDouble(0.0));
        rotation.ref(0, 0) = 1.0f - 2.0f * (y * y + z * z);
        rotation.ref(0, 1) = 2.0f * (x * y - z * w);
        rotation.ref(0, 2) = 2.0f * (x * z + y * w);
        rotation.ref(1, 0) = 2.0f * (x * y + z * w);
        rotation.ref(1, 1) = 1.0f - 2.0f * (x * x + z * z);
        rotation.ref(1, 2) = 2.0f * (y * z - x * w);
        rotation.ref(2, 0) = 2.0f * (x * z - y * w);
        rotation.ref(2, 1) = 2.0f * (y * z + x * w);
        rotation.ref(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    }
    GltfMatrix scale;
    if (s.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            scale.ref(i, i) = static_cast<float>(s.at(i).toDouble(0.0));
        }
    }
    return translation * rotation * scale;
}

GltfMatrix GltfMatrix::operator*(const GltfMatrix &right) const
{
    GltfMatrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += at(row, k) * right.at(k, column);
            }
            product.ref(row, column) = sum;
        }
    }
    return product;
}

std::array<float, 3> GltfMatrix::mapPoint(float x, float y, float z) const
{
    std::array<float, 4> p{};
    for (int row = 0; row < 4; ++row) {
        p[row] = at(row, 0) * x + at(row, 1) * y + at(row, 2) * z + at(row, 3);
    }
    if (p[3] != 1.0f) {
        return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
    }
    return {p[0], p[1], p[2]};
}

} // namespace Tavrin
