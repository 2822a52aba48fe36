#include "importers/Model3D/MeshAssetTriangles.h"

// One of the two places that use Qt Quick 3D's private API (the other is InProcessConverter):
// the mesh container format is Qt's, and only Qt's own reader knows its versions.
#include <QtQuick3DUtils/private/qssgmesh_p.h>

#include <QFile>

#include <cstring>

namespace Tavrin {

namespace {

using QMesh = QSSGMesh::Mesh;

constexpr QLatin1StringView kPositionName("attr_pos");

bool fail(QString *errorText, const QString &message)
{
    if (errorText) {
        *errorText = message;
    }
    return false;
}

struct Positions
{
    const char *data = nullptr;
    quint64 stride = 0;
    quint64 offset = 0;
    quint64 count = 0;

    glm::dvec3 at(quint64 vertex) const
    {
        float xyz[3];
        std::memcpy(xyz, data + vertex * stride + offset, sizeof xyz);
        return {xyz[0], xyz[1], xyz[2]};
    }
};

// The position attribute of the vertex buffer, checked so that every vertex below `count`
// lies wholly inside the data.
bool readPositions(const QMesh::VertexBuffer &buffer, Positions *out, QString *errorText)
{
    if (buffer.data.isEmpty() || buffer.stride == 0) {
        return fail(errorText, QStringLiteral("empty vertex buffer"));
    }
    const QMesh::VertexBufferEntry *position = nullptr;
    for (const QMesh::VertexBufferEntry &entry : buffer.entries) {
        if (entry.name == QByteArrayView(kPositionName.data(), kPositionName.size())) {
            position = &entry;
            break;
        }
    }
    if (!position) {
        return fail(errorText, QStringLiteral("no %1 attribute").arg(kPositionName));
    }
    if (position->componentType != QMesh::ComponentType::Float32 || position->componentCount < 3) {
        return fail(errorText, QStringLiteral("position is not 3+ x Float32"));
    }
    const quint64 count = quint64(buffer.data.size()) / buffer.stride;
    if (count == 0) {
        return fail(errorText, QStringLiteral("zero vertices"));
    }
    if (quint64(position->offset) + 12 > buffer.stride) {
        return fail(errorText, QStringLiteral("position offset overruns the vertex stride"));
    }
    *out = {buffer.data.constData(), buffer.stride, position->offset, count};
    return true;
}

quint32 indexAt(const char *data, int size, quint64 i)
{
    if (size == 2) {
        quint16 v;
        std::memcpy(&v, data + i * 2, 2);
        return v;
    }
    quint32 v;
    std::memcpy(&v, data + i * 4, 4);
    return v;
}

} // namespace

std::vector<glm::dvec3> MeshAssetTriangles::loadMeshFile(const QString &path, QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(errorText, QStringLiteral("cannot open %1").arg(path));
        return {};
    }
    const QMesh mesh = QMesh::loadMesh(&file, 0);
    file.close();
    if (!mesh.isValid()) {
        fail(errorText, QStringLiteral("not a valid QSSGMesh container"));
        return {};
    }
    if (mesh.drawMode() != QMesh::DrawMode::Triangles) {
        fail(errorText,
             QStringLiteral("draw mode is not Triangles (%1)").arg(int(mesh.drawMode())));
        return {};
    }
    Positions positions;
    if (!readPositions(mesh.vertexBuffer(), &positions, errorText)) {
        return {};
    }

    std::vector<glm::dvec3> soup;
    const QMesh::IndexBuffer indexBuffer = mesh.indexBuffer();
    if (indexBuffer.data.isEmpty()) {
        const quint64 usable = positions.count - positions.count % 3;
        soup.reserve(usable);
        for (quint64 v = 0; v < usable; ++v) {
            soup.push_back(positions.at(v));
        }
        return soup;
    }

    int indexSize = 0;
    if (indexBuffer.componentType == QMesh::ComponentType::UnsignedInt16) {
        indexSize = 2;
    } else if (indexBuffer.componentType == QMesh::ComponentType::UnsignedInt32) {
        indexSize = 4;
    } else {
        fail(errorText, QStringLiteral("unsupported index component type (%1)")
                            .arg(int(indexBuffer.componentType)));
        return {};
    }
    const quint64 indexCount = quint64(indexBuffer.data.size()) / quint64(indexSize);

    // Subsets that lie inside the index buffer, in order; none of them means the whole buffer.
    QList<QPair<quint64, quint64>> ranges;
    for (const QMesh::Subset &subset : mesh.subsets()) {
        if (subset.count != 0 && subset.offset <= indexCount &&
            quint64(subset.count) <= indexCount - subset.offset) {
            ranges.append({subset.offset, subset.count});
        }
    }
    if (ranges.isEmpty()) {
        ranges.append({0, indexCount});
    }

    const char *indices = indexBuffer.data.constData();
    for (const auto &[offset, count] : std::as_const(ranges)) {
        for (quint64 t = 0; t + 3 <= count; t += 3) {
            const quint32 a = indexAt(indices, indexSize, offset + t);
            const quint32 b = indexAt(indices, indexSize, offset + t + 1);
            const quint32 c = indexAt(indices, indexSize, offset + t + 2);
            if (a >= positions.count || b >= positions.count || c >= positions.count) {
                continue;
            }
            soup.push_back(positions.at(a));
            soup.push_back(positions.at(b));
            soup.push_back(positions.at(c));
        }
    }
    if (soup.empty()) {
        fail(errorText, QStringLiteral("no triangles decoded"));
    }
    return soup;
}

} // namespace Tavrin
